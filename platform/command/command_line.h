#pragma once
// The command line, read the same way by every program: long options as "--name value" or
// "--name=value" (or any unambiguous start of the name), short ones as "-n value" or
// "-nvalue", options and operands in any order, "--" ending the options.
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int usage_error_status = 2;

enum class TakesValue { no, yes };

// One option of a program's table, which its --help is written from: the names it is read by,
// and what the usage says of it.
struct OptionName {
    const char* long_name;
    char short_name;  // '\0': none
    TakesValue value;
    const char* value_name = "";  // what the value stands for: "FILE", "N"
    std::string help = "";        // what it does, as one paragraph
};

struct GivenOption {
    std::size_t option;  // index into the names
    std::string value;   // empty for an option that takes none
};

struct GivenArguments {
    std::vector<GivenOption> options;  // in the order given
    std::vector<std::string> operands;
};

// What a command line asks for: a run, or only the answer to --help or --version.
enum class Request { run, usage, version };
// --help and --version given together, in either order, ask for the usage.
inline Request request_with(Request so_far, Request asked) {
    return so_far == Request::usage ? so_far : asked;
}

class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The arguments after the program's name; a UsageError, saying what is wrong, for an
// unknown option or a value missing or given where none is taken.
GivenArguments read_arguments(std::span<const OptionName> names,
                              std::span<const char* const> arguments);

// The one line a refused command line prints on standard error, pointing at --help.
std::string usage_error_line(std::string_view program, std::string_view error);

// Writes the answer to --help or --version on standard output. False when it could not be
// written (a full disk, a closed pipe), after a line on standard error saying why.
bool print_answer(std::string_view program, std::string_view text);

// The word as a POSIX shell reads it back: quoted unless it is plainly safe as it stands.
std::string shell_word(std::string_view word);

}  // namespace platform
