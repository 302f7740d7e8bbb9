#include "platform/command/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// getopt_long's answer for an option it does not know or a value it misses.
constexpr int refused = '?';
constexpr int value_missing = ':';
// Long options answer with their index past the range of characters.
constexpr int first_long_answer = 256;

// Edits (a letter added, dropped, changed, or two neighbours swapped) that turn one word into
// the other.
std::size_t edits_between(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// A slip of a letter or two in a name, or one in a short name: beyond that a word is taken
// for another option altogether.
std::size_t edits_allowed(std::string_view name) {
    constexpr std::size_t short_name_letters = 4;
    return name.size() <= short_name_letters ? 1 : 2;
}

// ", did you mean --NAME?" for the one long name nearest to the unknown one, when one alone
// is near enough; else nothing.
std::string nearest_name_hint(std::span<const OptionName> names, std::string_view unknown) {
    std::string lowered(unknown);
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const char* nearest = nullptr;
    std::size_t nearest_edits = edits_allowed(lowered) + 1;
    bool tied = false;
    for (const OptionName& option : names) {
        if (!option.long_name) continue;
        const std::size_t edits = edits_between(lowered, option.long_name);
        if (edits < nearest_edits) {
            nearest = option.long_name;
            nearest_edits = edits;
            tied = false;
        } else if (edits == nearest_edits) {
            tied = true;
        }
    }
    if (!nearest || tied) return "";
    return std::string(", did you mean --") + nearest + "?";
}

// What was wrong with a refused option: `named` is the option getopt_long recognised (its
// value among the answers: a character, or first_long_answer and up), 0 for an unknown long
// name.
std::string refusal(std::span<const OptionName> names, std::string_view written, int named) {
    if (named == 0) {
        const std::string name(written.substr(0, written.find('=')));
        std::size_t starts = 0;
        for (const OptionName& option : names)
            starts += option.long_name && name.size() > 2 &&
                      std::string_view(option.long_name).starts_with(name.substr(2));
        // getopt_long refuses the start of several names as it refuses an unknown one.
        if (starts > 1) return "ambiguous option " + name;
        return "unknown option " + name +
               nearest_name_hint(names, std::string_view(name).substr(2));
    }
    const OptionName* option = nullptr;
    if (named >= first_long_answer) {
        option = &names[static_cast<std::size_t>(named - first_long_answer)];
    } else {
        for (const OptionName& candidate : names)
            if (candidate.short_name == named) option = &candidate;
    }
    if (!option) return "unknown option -" + std::string(1, static_cast<char>(named));
    // The name as written: a long option's in full, even when the user wrote only its start.
    const std::string shown = named >= first_long_answer ? std::string("--") + option->long_name
                                                         : std::string("-") + option->short_name;
    // From the option itself: the BSD getopt_long of mingw-w64 answers ':' for a value
    // given to an option that takes none, as for one missing.
    return shown + (option->value == TakesValue::yes ? " needs a value" : " takes no value");
}

}  // namespace

GivenArguments read_arguments(std::span<const OptionName> names,
                              std::span<const char* const> arguments) {
    std::string short_options = ":";  // a missing value answers ':', not '?'
    std::vector<option> long_options;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int has_value = names[i].value == TakesValue::yes ? required_argument : no_argument;
        if (names[i].short_name) {
            short_options += names[i].short_name;
            if (has_value == required_argument) short_options += ':';
        }
        if (names[i].long_name)
            long_options.push_back(
                {names[i].long_name, has_value, nullptr, first_long_answer + static_cast<int>(i)});
    }
    long_options.push_back({nullptr, 0, nullptr, 0});

    // getopt_long reorders the pointers, never the strings, and wants a program name first.
    std::vector<char*> argv = {const_cast<char*>("")};
    for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argv.size() - 1);

    GivenArguments given;
    opterr = 0;
    optind = 0;  // starts afresh, for a second command line in the same process
    for (;;) {
        const int answer =
            getopt_long(argc, argv.data(), short_options.c_str(), long_options.data(), nullptr);
        if (answer == -1) break;
        if (answer == refused || answer == value_missing) {
            // An unknown long name is the argument getopt_long has just stepped past.
            throw UsageError(refusal(names, argv[optind - 1], optopt));
        }
        std::size_t index = 0;
        if (answer >= first_long_answer) {
            index = static_cast<std::size_t>(answer - first_long_answer);
        } else {
            while (names[index].short_name != answer) ++index;
        }
        given.options.push_back({index, optarg ? optarg : ""});
    }
    for (int i = optind; i < argc; ++i) given.operands.emplace_back(argv[i]);
    return given;
}

std::string usage_error_line(std::string_view program, std::string_view error) {
    return std::string(program) + ": " + std::string(error) + " (try '" + std::string(program) +
           " --help')";
}

bool print_answer(std::string_view program, std::string_view text) {
    errno = 0;
    const bool written =
        std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    if (written) return true;
    const int error = errno;
    std::fprintf(stderr, "%.*s: cannot write to standard output: %s\n",
                 static_cast<int>(program.size()), program.data(),
                 error != 0 ? std::strerror(error) : "the write failed");
    return false;
}

std::string shell_word(std::string_view word) {
    if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTU"
                                                "VWXYZ0123456789_-./+=:@%,") == std::string::npos)
        return std::string(word);
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace platform
