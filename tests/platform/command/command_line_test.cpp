/*
 * Checks how platform::read_arguments sorts a command line into options and operands, which
 * message it throws as a UsageError when it refuses one, and how platform::shell_word quotes a
 * word for the shell. The argument tests share one table of option names and compare a whole
 * result as a single string. The quoting test passes each word through a real shell and compares
 * what comes back.
 */
#include "platform/command/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::OptionName;
using platform::TakesValue;

// Parsed options refer to this table by index. Two names begin with f, so --f is ambiguous while
// --fo would not be, and '\0' marks an option without a short letter.
const OptionName names[] = {
    {"output", 'o', TakesValue::yes}, {"input", '\0', TakesValue::yes},
    {"force", 'f', TakesValue::no},   {"fallback", '\0', TakesValue::yes},
    {"verbose", 'v', TakesValue::no}, {"help", 'h', TakesValue::no},
};

// The options as "name=value" or "name", then the operands after a "|".
std::string read(std::vector<const char*> arguments) {
    const platform::GivenArguments given = platform::read_arguments(names, arguments);
    std::string text;
    for (const auto& [option, value] : given.options) {
        text += std::string(names[option].long_name);
        // The equals sign is written even for an empty value, so "input=" shows that a value was
        // given and was empty.
        if (names[option].value == TakesValue::yes) text += "=" + value;
        text += " ";
    }
    text += "|";
    for (const std::string& operand : given.operands) text += " " + operand;
    return text;
}

TEST(ReadArguments, EveryFormOfAnOptionAndItsValueInAnyOrderWithTheOperands) {
    struct Case {
        std::vector<const char*> arguments;
        const char* read;
    };
    // A long option is split at its first equals sign, so --output=a=b has the value a=b. In
    // -ob.fon the rest of the word is the value, while -fv is two flags. A lone - is an operand,
    // and -- is dropped and makes everything after it an operand.
    const Case cases[] = {
        {{}, "|"},
        {{"--output", "a.fon", "--input=b.psf"}, "output=a.fon input=b.psf |"},
        {{"--output=a=b", "--input="}, "output=a=b input= |"},
        {{"-o", "a.fon", "-ob.fon", "-fv"}, "output=a.fon output=b.fon force verbose |"},
        {{"-vo", "c.fon"}, "verbose output=c.fon |"},
        // Any unambiguous start of a long name.
        {{"--out", "a", "--verb", "--in=x"}, "output=a verbose input=x |"},
        {{"one", "--force", "two"}, "force | one two"},
        {{"-", "--", "--help", "-v"}, "| - --help -v"},
        // A value that looks like an option is still the value.
        {{"--output", "--force"}, "output=--force |"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.arguments), c.read) << testing::PrintToString(c.arguments);
}

TEST(ReadArguments, RefusalsSayWhatIsWrongWithTheOptionAsNamed) {
    struct Case {
        std::vector<const char*> arguments;
        const char* error;
    };
    // An unknown option is quoted as typed, without its value, and from -fx only the letter x is
    // named. Once a shortened name has been matched, the message uses the full one: --he=1 is
    // reported as --help.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus=1"}, "unknown option --bogus"},
        // The one option near enough to an unknown name is named.
        {{"--Help"}, "unknown option --Help, did you mean --help?"},
        {{"--ouptut=a"}, "unknown option --ouptut, did you mean --output?"},
        {{"--verbsoe"}, "unknown option --verbsoe, did you mean --verbose?"},
        {{"--inputs"}, "unknown option --inputs, did you mean --input?"},
        {{"--frce"}, "unknown option --frce, did you mean --force?"},
        {{"--colour"}, "unknown option --colour"},
        {{"--fxrce"}, "unknown option --fxrce, did you mean --force?"},
        {{"-x"}, "unknown option -x"},
        {{"-fx"}, "unknown option -x"},
        {{"a", "--output"}, "--output needs a value"},
        {{"-o"}, "-o needs a value"},
        {{"--force=yes"}, "--force takes no value"},
        {{"--he=1"}, "--help takes no value"},
        {{"--f", "x"}, "ambiguous option --f"},
    };
    for (const auto& c : cases) {
        const std::string what = testing::PrintToString(c.arguments);
        try {
            platform::read_arguments(names, c.arguments);
            ADD_FAILURE() << what << " was accepted";
        } catch (const platform::UsageError& error) {
            // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
            EXPECT_STREQ(error.what(), c.error) << what;
        }
    }
    // A second command line in the same process is read from its start.
    EXPECT_EQ(read({"-f"}), "force |");
}

TEST(ShellWord, ReadsBackAsTheSameWord) {
    for (const char* word : {"plain/path-1.fon", "with space", "it's", "a'b'", "", "$HOME", "*",
                             "tab\there", "\\back", "čeština"}) {
        const std::string quoted = platform::shell_word(word);
        // printf %s of the word as the shell reads it back.
        const std::string command = "printf %s " + quoted;
        std::FILE* shell = popen(command.c_str(), "r");
        ASSERT_NE(shell, nullptr);
        std::string read_back;
        // c is an int so that EOF stays distinct from every byte value. The output is read to its
        // end before pclose waits for the shell.
        for (int c; (c = std::fgetc(shell)) != EOF;) read_back += static_cast<char>(c);
        EXPECT_EQ(pclose(shell), 0) << quoted;
        EXPECT_EQ(read_back, word) << quoted;
    }
    // The round trip above would also pass with needless quotes, so this checks that a plain path
    // is left as it is.
    EXPECT_EQ(platform::shell_word("/usr/games/trelunax-mkfont"), "/usr/games/trelunax-mkfont");
}

}  // namespace
