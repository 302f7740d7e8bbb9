/*
 * Checks how a list of arguments becomes either a CommandLine or a UsageError with an exact
 * message. Accepted lines are held in a table of arguments and the fields they must give, refused
 * ones in a table of arguments and the text the user sees. Both go through one small helper, which
 * lets the exception pass to the caller. The moment a replay starts at has a test of its own, as
 * its value is an optional with two forms.
 */
#include "platform/window/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::window {
namespace {

// The list holds the options alone, without the program's name in front. A UsageError passes
// straight through, which the test of refusals relies on.
CommandLine parsed(std::vector<const char*> arguments) {
    return parse_command_line(arguments);
}

// Parsing does not stop at a request for help: "-h --fullscreen" must still give the fullscreen
// start. Help wins over version in either order, while for the other options the later one counts,
// so "--scale=2 --scale 3" gives 3.
TEST(CommandLine, OptionsInEitherFormLaterOnesWinningHelpOverVersion) {
    struct Case {
        std::vector<const char*> arguments;
        Request request;
        WindowStart start;
        std::optional<int> scale;
        std::optional<std::filesystem::path> folder;
    };
    // The fields not named in a line are listed with their defaults, so an option that disturbs
    // one of its neighbours fails too.
    const Case cases[] = {
        {{}, Request::run, WindowStart::windowed, std::nullopt, std::nullopt},
        {{"--fullscreen"}, Request::run, WindowStart::fullscreen, std::nullopt, std::nullopt},
        // Any unambiguous start of an option's name.
        {{"--full"}, Request::run, WindowStart::fullscreen, std::nullopt, std::nullopt},
        {{"--fullscreen", "--window"},
         Request::run,
         WindowStart::windowed,
         std::nullopt,
         std::nullopt},
        {{"--scale", "1"}, Request::run, WindowStart::windowed, 1, std::nullopt},
        {{"--scale=8", "--fullscreen"}, Request::run, WindowStart::fullscreen, 8, std::nullopt},
        {{"--scale=2", "--scale", "3"}, Request::run, WindowStart::windowed, 3, std::nullopt},
        {{"--folder", "/usr/share/trelunax"},
         Request::run,
         WindowStart::windowed,
         std::nullopt,
         "/usr/share/trelunax"},
        {{"--folder=a b"}, Request::run, WindowStart::windowed, std::nullopt, "a b"},
        // "=" belongs to the value once the name has ended.
        {{"--folder=x=y"}, Request::run, WindowStart::windowed, std::nullopt, "x=y"},
        {{"--help"}, Request::usage, WindowStart::windowed, std::nullopt, std::nullopt},
        {{"-h", "--fullscreen"},
         Request::usage,
         WindowStart::fullscreen,
         std::nullopt,
         std::nullopt},
        {{"--version"}, Request::version, WindowStart::windowed, std::nullopt, std::nullopt},
        {{"--version", "--help"},
         Request::usage,
         WindowStart::windowed,
         std::nullopt,
         std::nullopt},
        {{"--help", "--version"},
         Request::usage,
         WindowStart::windowed,
         std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        // Printed with each failure, since the checks in the loop share their line numbers and
        // would not tell which case went wrong.
        const std::string what = ::testing::PrintToString(c.arguments);
        const CommandLine command = parsed(c.arguments);
        EXPECT_EQ(command.request, c.request) << what;
        EXPECT_EQ(command.start, c.start) << what;
        EXPECT_EQ(command.scale, c.scale) << what;
        EXPECT_EQ(command.folder, c.folder) << what;
    }
}

// The moment a replay starts at: seconds to the microsecond, or its end.
TEST(CommandLine, ReplayStartsAtAMomentOrTheEnd) {
    // 90 seconds are 90,000,000 microseconds and the last digit adds 1. A single-precision float
    // could not hold that digit: near 90 its steps are over 7 microseconds wide.
    const CommandLine at = parsed({"--replay", "run.tape", "--at", "90.000001"});
    ASSERT_TRUE(at.replay_at);
    EXPECT_FALSE(at.replay_at->end);
    EXPECT_EQ(at.replay_at->at_us, 90'000'001);
    // --at comes before the --replay it depends on, so whether it has its tape can be judged only
    // once the whole line is read.
    const CommandLine end = parsed({"--at=end", "--replay=run.tape"});
    ASSERT_TRUE(end.replay_at);
    EXPECT_TRUE(end.replay_at->end);
    EXPECT_TRUE(parsed({"--resume"}).resume);
    // With no --at the moment is absent, which is not the same as a moment of 0.
    EXPECT_FALSE(parsed({"--replay", "run.tape"}).replay_at);
}

// The refusals differ in what they can tell: a name wrong only in its capitals gets a suggestion,
// while "--f" starts both --fullscreen and --folder and is called ambiguous. The number of eleven
// digits does not fit in 32 bits, and has to be refused as out of range, not wrapped into some
// smaller number.
TEST(CommandLine, UnknownAndMalformedOptionsAreRefusedSayingWhatIsWrong) {
    struct Case {
        std::vector<const char*> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"--Help"}, "unknown option --Help, did you mean --help?"},
        {{"--f"}, "ambiguous option --f"},
        {{"font.fon"}, "unexpected argument font.fon"},
        {{"--scale"}, "--scale needs a value"},
        {{"--folder"}, "--folder needs a value"},
        {{"--folder="}, "--folder needs a folder"},
        {{"--scale", "0"}, "--scale takes a whole number from 1 to 8, not \"0\""},
        {{"--scale", "9"}, "--scale takes a whole number from 1 to 8, not \"9\""},
        {{"--scale=-1"}, "--scale takes a whole number from 1 to 8, not \"-1\""},
        {{"--scale", "2x"}, "--scale takes a whole number from 1 to 8, not \"2x\""},
        {{"--scale="}, "--scale takes a whole number from 1 to 8, not \"\""},
        {{"--scale", "99999999999"},
         "--scale takes a whole number from 1 to 8, not \"99999999999\""},
        {{"--fullscreen=yes"}, "--fullscreen takes no value"},
        {{"--help=1"}, "--help takes no value"},
        // A refusal anywhere refuses the whole line, --help included.
        {{"--help", "--bogus"}, "unknown option --bogus"},
        {{"--at", "5"}, "--at needs --replay FILE, the tape it is a moment of"},
        {{"--resume", "--at", "end"}, "--at needs --replay FILE, the tape it is a moment of"},
        {{"--replay", "t", "--at", "soon"},
         "--at takes seconds of the tape or \"end\", not \"soon\""},
        {{"--replay", "t", "--at=-3"}, "--at takes seconds of the tape or \"end\", not \"-3\""},
        {{"--resume", "--replay", "t"}, "--resume and --replay cannot be given together"},
    };
    for (const auto& c : cases) {
        const std::string what = ::testing::PrintToString(c.arguments);
        // ADD_FAILURE records the failure without throwing, so a line wrongly accepted is noted
        // and the loop goes on. An exception of another type is not caught here and fails the test
        // as a whole.
        try {
            parsed(c.arguments);
            ADD_FAILURE() << what << " was accepted";
        } catch (const UsageError& error) {
            // STREQ compares the characters; EXPECT_EQ on two C strings would compare their
            // addresses.
            EXPECT_STREQ(error.what(), c.message) << what;
        }
    }
}

}  // namespace
}  // namespace platform::window
