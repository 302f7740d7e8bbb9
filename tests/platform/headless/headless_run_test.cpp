/*
 * Runs the headless program as a process of its own on short scripts and checks its exit status,
 * its event lines, its standard error and the files it writes. Most tests use a folder holding a
 * patterned font, call run_headless and then read back the dumps, shots, pictures, text or
 * recordings named in the script. Outputs are often checked against one another: pictures against
 * a shot, text against a dump, a recording against shots from a second run. That works because a
 * script's times repeat exactly from run to run. Status 0 is an ordinary exit, 2 a refused script
 * or option, 3 an action that failed and 124 a stop.
 */
#include "tests/platform/headless/headless_run.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/tape/script_file.h"
#include "platform/version.h"
#include "tests/support/font_fixture.h"
#include "tests/support/gif_frames.h"
#include "tests/support/headless_command.h"

namespace {

using testing_support::TempFolder;

using namespace headless_tests;

// GoogleTest builds a new fixture for each test, so a test starts with nothing but the font in its
// folder. Cases looped over inside one test share that folder, and what one run leaves is still
// there for the next unless the loop removes it.
class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.write_file("fonty/kamenic8.fon", testing_support::patterned_font());
    }
    TempFolder folder;
};

TEST_F(HeadlessRun, EndsThroughTheHelpScreenWithStatusZero) {
    // Both keys are due at the same moment but are taken one after the other: Esc changes the mode
    // at 1.0004 and Space ends the run at 1.0008, 0.0004 s later, which is the length of one pass.
    const Outcome outcome =
        run_headless(folder, "at 1 key Esc\nat 1 key Space\n", ScriptGiven::as_file_name);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    const std::vector<std::string> expected = {
        R"({"t":0,"event":"mode","mode":"640x480"})",
        R"({"t":1.0004,"event":"mode","mode":"640x350"})",
        R"({"t":1.0008,"event":"exit","status":0})",
    };
    EXPECT_EQ(outcome.events, expected);
}

// A run that does not end first stops at the script's stop time, or a minute without one.
TEST_F(HeadlessRun, StopTimeFirstGivesStatus124) {
    const std::pair<std::string, std::string> cases[] = {
        {"stop 0.5\n", R"({"t":0.5,"event":"stopped"})"},
        {"", R"({"t":60,"event":"stopped"})"},
    };
    for (const auto& [script, stopped] : cases) {
        const Outcome outcome = run_headless(folder, script);
        EXPECT_EQ(outcome.status, 124) << script;
        // The first event is the opening mode, so the stop is the second and nothing comes between
        // them.
        ASSERT_EQ(outcome.events.size(), 2u) << script;
        EXPECT_EQ(outcome.events[1], stopped) << script;
    }
}

TEST_F(HeadlessRun, ToneEventsAtBothLimitsOfTheSpeed) {
    const Outcome outcome = run_headless(folder, "pass 1 key +\npass 2 key -\nstop 1\n");
    EXPECT_EQ(outcome.status, 124);
    // The mode, one tone and the stop: the "-" read a pass after the "+" adds no event. Pass n
    // starts at (n - 1) * 0.0004 s, so the tone of pass 2 is at 0.0004.
    ASSERT_EQ(outcome.events.size(), 3u);
    // "+" at delay 0 is read at the end of pass 1 and sounds in pass 2.
    EXPECT_EQ(outcome.events[1], R"({"t":0.0004,"event":"tone","hz":37,"ticks":1.0})");
}

TEST_F(HeadlessRun, BadScriptsGiveStatusTwoAndTheLineNumber) {
    const Outcome bad = run_headless(folder, "stop 1\nat 1 key Nope\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.errors.find("line 2"), std::string::npos) << bad.errors;
    // The script is read to its end before anything runs, so a bad second line leaves no events at
    // all, not even the opening mode, though the first line is good.
    EXPECT_TRUE(bad.events.empty());
    // A line with no end is refused once it is longer than any script line may be.
    const Outcome endless =
        run_headless(folder, "stop 1\n" + std::string(1 << 20, '#'), ScriptGiven::as_file_name);
    EXPECT_EQ(endless.status, 2);
    EXPECT_EQ(endless.errors,
              "trelunax-headless: script.txt: line 2: the line is longer than 65536 bytes\n");
    const int missing = std::system((testing_support::headless_command(TRELUNAX_HEADLESS_PATH) +
                                     " /nonexistent/script 2>/dev/null")
                                        .c_str());
    EXPECT_EQ(WEXITSTATUS(missing), 2);
}

// A tape reads alike in every host: trelunax-headless runs what the window's reader and the
// page's read, and refuses what they refuse, with the same line and words. Each tape that
// runs has "+" read at full speed, which sounds the tone: its key was played.
TEST_F(HeadlessRun, ATapeReadsAlikeThroughTheRunnerTheWindowsReaderAndThePages) {
    // The flag tells whether the tape runs. A tape is stricter than a plain script: keys out of
    // time order, a pass trigger and a key after the stop are refused here, while the plain
    // scripts of other tests use the first two freely. A dump after the stop is accepted, and so
    // is a last line without a line end. The third tape has no stop line and must still end with
    // 124.
    const std::pair<std::string, bool> cases[] = {
        {"tape 1\n# " + std::string(250, 'x') + "\nat 0.1 key +\nstop 0.2\n", true},
        {"tape 1\nat 0.1 key +\nclock 09:00:00.00\nstop 0.2\n", true},
        {"tape 1\nat 0.1 key +\nat 0.15 hold 0.5\nat 0.2 key Ent", true},
        {"tape 1\nat\v0.1 key +\nstop 0.2\n", true},
        {"tape 1\nat 0.1 shot s.png\nat 0.1 key +\nstop 0.2\nat 0.3 dump d.json\n", true},
        {"tape 1\nat 0.2 key a\nat 0.1 key b\nstop 0.3\n", false},
        {"tape 1\npass 3 key a\nstop 0.3\n", false},
        {"tape 2\nstop 0.3\n", false},
        {"tape 1\nat 0.1 key Nope\n", false},
        {"tape 1\nstop 0.1\nat 0.2 key a\n", false},
    };
    // Turns a reader's refusal into "line N: words", the form the runner prints after its own name
    // and the script's, so that the three can be compared as text. A reading that succeeds gives
    // an empty string; an exception of another type is not caught and fails the test.
    const auto refusal = [](const auto& read) {
        try {
            read();
        } catch (const platform::tape::ScriptError& error) {
            return "line " + std::to_string(error.line()) + ": " + error.what();
        }
        return std::string();
    };
    for (const auto& [text, runs] : cases) {
        SCOPED_TRACE(text);
        // This has to come before the window's reader, which reads the script.txt that
        // run_headless writes. The page's reader gets the text itself.
        const Outcome run = run_headless(folder, text, ScriptGiven::as_file_name);
        const std::string window_says =
            refusal([&] { platform::tape::read_tape_file(folder.path() / "script.txt"); });
        const std::string page_says = refusal([&] { platform::tape::read_tape(text); });
        EXPECT_EQ(window_says, page_says);
        if (runs) {
            EXPECT_EQ(page_says, "");
            EXPECT_EQ(run.status, 124) << run.errors;
            EXPECT_EQ(run.errors, "");
            EXPECT_TRUE(std::any_of(run.events.begin(), run.events.end(), [](const auto& event) {
                return event.find("\"event\":\"tone\"") != std::string::npos;
            }));
        } else {
            EXPECT_NE(page_says, "");
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.errors, "trelunax-headless: script.txt: " + page_says + "\n");
        }
    }
}

TEST_F(HeadlessRun, HelpAndVersionAnswerWithoutRunningAndUnknownOptionsAreRefused) {
    struct Case {
        const char* arguments;
        int status;
        std::string expected_out;  // the start of standard output
        std::string expected_err;  // in standard error
    };
    const Case cases[] = {
        {"--help", 0, "Usage: trelunax-headless [--folder DIR] [SCRIPT]\n", ""},
        {"-h", 0, "Usage: trelunax-headless [--folder DIR] [SCRIPT]\n", ""},
        {"--version", 0, std::string("trelunax-headless ") + platform::program_version + "\n", ""},
        // One line, pointing at --help, however the option is written.
        {"--nope", 2, "",
         "trelunax-headless: unknown option --nope (try 'trelunax-headless --help')\n"},
        {"--help=yes", 2, "", "trelunax-headless: --help takes no value (try"},
        {"x --folder", 2, "", "trelunax-headless: --folder needs a value (try"},
        {"a.script b.script", 2, "", "one script at most, not also b.script"},
        {"--folder fonty/kamenic8.fon -", 2, "",
         "cannot use the folder fonty/kamenic8.fon: it is not a folder\n"},
    };
    for (const auto& c : cases) {
        // The arguments go in unquoted so that the shell splits them: "a.script b.script" arrives
        // as two. Standard input is /dev/null, so a run that did go on to read its script there
        // would not wait for a terminal.
        const std::string command = "cd " + testing_support::shell_quoted(folder.path()) + " && " +
                                    testing_support::headless_command(TRELUNAX_HEADLESS_PATH) +
                                    " " + c.arguments + " < /dev/null > out.txt 2> err.txt";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.arguments;
        const std::string out = read_text(folder.path() / "out.txt");
        const std::string err = read_text(folder.path() / "err.txt");
        EXPECT_EQ(out.substr(0, c.expected_out.size()), c.expected_out) << c.arguments;
        EXPECT_NE(err.find(c.expected_err), std::string::npos) << c.arguments << ": " << err;
        // The two checks above look only at the start of one stream and for a part of the other.
        // This one holds the rest: success says nothing on standard error, a refusal nothing on
        // standard output.
        EXPECT_EQ(c.status == 0 ? err : out, "") << c.arguments;
    }
}

// The window's own lines: where the font was looked for and what was wrong, the maker named by
// its place beside the program.
TEST_F(HeadlessRun, TheFontIsReadBelowTheFolderGivenAndItsTroublesAreToldOnStandardError) {
    const auto programs = std::filesystem::path(TRELUNAX_HEADLESS_PATH).parent_path();
    const auto maker = programs / "trelunax-mkfont";
    // A build holds the font it made in a folder of its own, as an installation does.
    const auto built = programs / "share" / "trelunax";
    // Whether the build has made its own font depends on what was built before the tests ran, so
    // the expected line is put together from what is on disk and offers --folder only when that
    // font is there.
    const std::string built_hint =
        std::filesystem::exists(built / "fonty" / "kamenic8.fon")
            ? ", or --folder " + built.string() + " reads the one built with the program"
            : "";
    TempFolder other;
    // Spelled in another case than fonty/kamenic8.fon, so on a file system that tells cases apart
    // it is found only by matching names whatever their case.
    other.write_file("FONTY/Kamenic8.fon", testing_support::patterned_font());
    const std::string script = "at 0.1 key Enter\nat 0.2 dump state.json\nstop 0.3\n";
    const Outcome given = run_headless(folder, script, ScriptGiven::on_standard_input,
                                       "--folder=" + testing_support::shell_quoted(other.path()));
    EXPECT_EQ(given.status, 124);
    EXPECT_EQ(given.errors, "");
    EXPECT_NE(read_text(folder.path() / "state.json").find("\"activity\": \"editor\""),
              std::string::npos);

    std::filesystem::remove_all(folder.path() / "fonty");
    const Outcome missing = run_headless(folder, script);
    const auto font = folder.path() / "fonty" / "kamenic8.fon";
    // The paths stand here without quotes although the program quotes those a shell would split.
    // The expected text therefore holds only while the temporary folder and the build folder have
    // plain names.
    EXPECT_EQ(missing.errors, "trelunax-headless: cannot read the font " + font.string() +
                                  ": there is no folder " + font.parent_path().string() + "; " +
                                  maker.string() + " --output " + font.string() + " makes one" +
                                  built_hint + "\n");

    // A font that is too short is a warning and not a failure to read: the line tells how much is
    // there and what becomes of the remaining characters. The file exists, so the suggested
    // command needs --force.
    folder.write_file("fonty/kamenic8.fon", std::vector<std::uint8_t>(1000, 0xff));
    const Outcome short_font = run_headless(folder, script);
    EXPECT_EQ(short_font.errors, "trelunax-headless: the font " + font.string() +
                                     " has 1000 of its 4096 bytes: characters past its end are "
                                     "drawn empty; " +
                                     maker.string() + " --force --output " + font.string() +
                                     " makes a whole one\n");
}

// The command a font line suggests works pasted into a shell, in a folder whose name the
// shell would otherwise split.
TEST(HeadlessFontLine, TheSuggestedCommandMakesTheFontWhenPasted) {
    TempFolder parent;
    const auto folder = parent.path() / "my fonts 'n' things";
    std::filesystem::create_directory(folder);
    const std::string run = "cd " + testing_support::shell_quoted(folder) + " && " +
                            testing_support::headless_command(TRELUNAX_HEADLESS_PATH) +
                            " < /dev/null > /dev/null 2> errors.txt";
    // The status is not looked at; what counts is the line left in errors.txt. Standard input is
    // empty, so the program runs with a script of no lines.
    std::system(run.c_str());
    const std::string line = read_text(folder / "errors.txt");
    const auto from = line.find("; ");
    const auto to = line.find(" makes one");
    ASSERT_TRUE(from != line.npos && to != line.npos) << line;
    // The command is what stands between "; " and " makes one"; the 2 skips the separator itself.
    // The first "; " in the line is taken, so the folder's name must not contain one.
    const std::string command = line.substr(from + 2, to - from - 2);
    // Run from /tmp, so the command works only if it names both the maker and the font by full
    // paths.
    ASSERT_EQ(std::system(("cd /tmp && " + command + " > /dev/null 2>&1").c_str()), 0) << command;
    // The same command line once more: errors.txt is truncated by the redirection, so an empty
    // file now means that the new font was found and is whole.
    std::system(run.c_str());
    EXPECT_EQ(read_text(folder / "errors.txt"), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "fonty" / "kamenic8.fon"));
}

TEST_F(HeadlessRun, DumpsAndShotsShowTheStateAsItStands) {
    const Outcome outcome =
        run_headless(folder,
                     "pass 4 dump four.json\nat 1 dump second.json\npass 4 shot four.png\n"
                     "at 2 key Esc\nat 2.1 shot help.png\nat 2.5 key a\n");
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    const std::string four = read_text(folder.path() / "four.json");
    // A pass trigger acts with its own pass counted but the clock still at that pass's start: pass
    // 4 shows 4 passes at 3 * 0.0004 = 0.0012 s. An "at" trigger comes before the pass that starts
    // at its moment, so the dump at 1 s below shows 1 / 0.0004 = 2500 passes.
    EXPECT_EQ(
        four.find(R"({"t": 0.0012, "passes": 4, "activity": "growing", "delay": 0, )"
                  R"("cursor": [30, 40], "position1": [30, 40], "last": null, "cells": [[0, 0, )"),
        0u)
        << four.substr(0, 200);
    // One row per line of cells: 62 rows of 82 values.
    EXPECT_EQ(std::count(four.begin(), four.end(), '['), 1 + 1 + 1 + 62);
    // Eight keys are parted by 7 commas and the two positions hold one each, which makes 9. Each
    // of the 62 rows has 81 between its 82 values, and 61 stand between the rows.
    EXPECT_EQ(std::count(four.begin(), four.end(), ','), 9 + 62 * 81 + 61);
    EXPECT_EQ(read_text(folder.path() / "second.json").find(R"({"t": 1, "passes": 2500, )"), 0u);
    // PNG header: width and height of the mode at the moment of the shot.
    auto png_size = [&](const char* name) {
        const std::string png = read_text(folder.path() / name);
        // Reads a 32-bit number, high byte first, as PNG stores them. The signature takes 8 bytes
        // and the first chunk's length and type 8 more, so the width is at 16 and the height at
        // 20. The checked at() throws when the file is missing, since read_text then gives an
        // empty string.
        auto word = [&](std::size_t at) {
            return (static_cast<unsigned char>(png.at(at)) << 24) |
                   (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) |
                   static_cast<unsigned char>(png[at + 3]);
        };
        return std::pair<int, int>(word(16), word(20));
    };
    EXPECT_EQ(png_size("four.png"), (std::pair<int, int>(640, 480)));
    EXPECT_EQ(png_size("help.png"), (std::pair<int, int>(640, 350)));
}

// Triggers act at their moments whatever their place in the script, and those of one moment
// in the order of the script: "H" then "i" leaves the cursor two columns on and 'i' last.
TEST_F(HeadlessRun, TriggersActInOrderOfTheirMomentsAndOfTheScriptWithinOne) {
    // The lines are out of time order on purpose. Pass 1000 starts at 999 * 0.0004 = 0.3996 s, so
    // Enter opens the editor before the keys at 0.5 arrive, although the line for "H" stands above
    // it.
    const Outcome outcome =
        run_headless(folder,
                     "at 0.6 dump editor.json\nstop 1\nat 0.5 key H\n"
                     "pass 1000 key Enter\nat 0.5 key i\npass 999 dump early.json\n");
    EXPECT_EQ(outcome.status, 124) << outcome.errors;
    EXPECT_EQ(read_text(folder.path() / "early.json").find(R"({"t": 0.3992, "passes": 999, )"), 0u);
    // The count of passes is still 1000 at 0.6 s because none is made in the editor. The cursor
    // has gone from column 40 to 42, and 105 is the code of 'i'.
    EXPECT_EQ(read_text(folder.path() / "editor.json")
                  .find(R"({"t": 0.6, "passes": 1000, "activity": "editor", "delay": 0, )"
                        R"("cursor": [30, 42], "position1": [30, 40], "last": 105, )"),
              0u);
}

TEST_F(HeadlessRun, AShotBeforeTheFirstModeIsABlackScreenOfTheFirstModesSize) {
    const Outcome outcome = run_headless(folder, "at 0 shot early.png\nstop 0.001\n");
    EXPECT_EQ(outcome.status, 124) << outcome.errors;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (folder.path() / "early.png").c_str()));
    // The order matters to libpng: the first call fills in the file's own format, this line asks
    // for 8-bit RGB instead, and the buffer's size is worked out from the format, so it must be
    // computed after the change. Here that is 640 * 480 * 3 bytes, all of which must be 0.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    EXPECT_EQ(std::count(rgb.begin(), rgb.end(), 0), static_cast<long>(rgb.size()));
}

// Three bytes a pixel, rows from the top down with no padding between them, so rgb holds width *
// height * 3 bytes.
struct RgbFile {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint8_t> rgb;
};

// A file that cannot be opened is noted as a failure and gives a picture of size 0, so the test
// goes on. ADD_FAILURE is used because the ASSERT macros return without a value and so cannot
// stand in a function that returns one.
RgbFile read_rgb(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        ADD_FAILURE() << "cannot read " << file;
        return {};
    }
    image.format = PNG_FORMAT_RGB;
    RgbFile read{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    png_image_finish_read(&image, nullptr, read.rgb.data(), 0, nullptr);
    return read;
}

// Each pixel of the large picture takes the shot's pixel at its own place divided by the scale,
// rounded down. At scale 2 and a width of 640, the pixel at x 5, y 3 comes from x 2, y 1, which
// starts at byte (1 * 640 + 2) * 3 = 1926.
RgbFile blown_up(const RgbFile& shot, unsigned scale) {
    RgbFile big{shot.width * scale, shot.height * scale, {}};
    big.rgb.reserve(std::size_t{big.width} * big.height * 3);
    for (unsigned y = 0; y < big.height; ++y)
        for (unsigned x = 0; x < big.width; ++x) {
            const auto at = (std::size_t{y / scale} * shot.width + x / scale) * 3;
            big.rgb.insert(big.rgb.end(), shot.rgb.begin() + static_cast<std::ptrdiff_t>(at),
                           shot.rgb.begin() + static_cast<std::ptrdiff_t>(at + 3));
        }
    return big;
}

// Taken at the same moment as a shot, the pictures at scales 1, 2 and 8 are the shot with
// each pixel a square of that side; on the help screen the 4:3 picture the window shows.
TEST_F(HeadlessRun, PicturesAtAnyScaleAreTheShotBlownUp) {
    // The name "p 2.png" has a space in it: a file name runs to the end of its line. The shot and
    // the three pictures share pass 300, so they show one and the same state.
    const Outcome outcome = run_headless(
        folder,
        "pass 300 shot s.png\npass 300 picture 1 p1.png\npass 300 picture 2 p 2.png\n"
        "pass 300 picture 8 p8.png\nat 1 key Esc\nat 1.1 picture 3 help.png\nstop 1.2\n");
    EXPECT_EQ(outcome.status, 124) << outcome.errors;
    const RgbFile shot = read_rgb(folder.path() / "s.png");
    ASSERT_EQ(shot.width, 640u);
    for (const auto& [scale, name] : {std::pair{1u, "p1.png"}, {2u, "p 2.png"}, {8u, "p8.png"}}) {
        const RgbFile picture = read_rgb(folder.path() / name);
        EXPECT_EQ(picture.width, 640 * scale) << name;
        EXPECT_EQ(picture.height, 480 * scale) << name;
        EXPECT_TRUE(picture.rgb == blown_up(shot, scale).rgb) << name;
    }
    const RgbFile help = read_rgb(folder.path() / "help.png");
    // The help screen's mode is 640x350, but its picture is made as if it had 480 lines: 640 * 3
    // by 480 * 3, not 350 * 3 = 1050 high.
    EXPECT_EQ(help.width, 1920u);
    EXPECT_EQ(help.height, 1440u);
}

// The cells' values of a dump, row by row, border ring included.
std::vector<int> dumped_cells(const std::string& json) {
    // Reading starts at the "cells" key so that the digits of the time, the passes and the
    // positions before it are not taken for cells. With no such key, as when the dump was not
    // written, substr throws and the test fails.
    std::vector<int> cells;
    std::istringstream in(json.substr(json.find("\"cells\"")));
    for (char c; in.get(c);)
        if (c >= '0' && c <= '9') {
            // The digit is put back so that the stream reads the whole number: 105 gives one
            // value, not three.
            in.unget();
            int value = 0;
            in >> value;
            cells.push_back(value);
        }
    return cells;
}

// The screen as text against a dump taken with it, each cell's code (value + 32) read by the
// system's own converter: 60 lines of 80 characters.
TEST_F(HeadlessRun, TheScreenAsTextIsEachCellsCharacterByCodePage852) {
    const Outcome outcome =
        run_headless(folder,
                     "pass 3000 key Enter\nat 1.5 key code:253\nat 1.5 key code:166\n"
                     "at 2 text screen.txt\nat 2 dump cells.json\nstop 2.1\n");
    EXPECT_EQ(outcome.status, 124) << outcome.errors;
    const std::vector<int> cells = dumped_cells(read_text(folder.path() / "cells.json"));
    ASSERT_EQ(cells.size(), 62u * 82u);
    const iconv_t converter = iconv_open("UTF-8", "CP852");
    // iconv_open reports failure by this value, not by a null pointer.
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    std::string expected;
    for (int row = 1; row <= 60; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // Rows and columns count from 1 because index 0 and the last one are the border ring:
            // the first cell shown is at 1 * 82 + 1 = 83. A value of 221 gives code 253; where
            // char is signed the cast makes it negative, but the byte that iconv reads is the
            // same.
            char code = static_cast<char>(cells[static_cast<std::size_t>(row * 82 + column)] + 32);
            char utf8[8] = {};
            char* in_at = &code;
            char* out_at = utf8;
            std::size_t in_left = 1, out_left = sizeof utf8;
            ASSERT_NE(iconv(converter, &in_at, &in_left, &out_at, &out_left),
                      static_cast<std::size_t>(-1));
            // iconv moves out_at past what it wrote, so just the bytes of this character are
            // added, one or more of them. The buffer and the counters are set up afresh for each
            // cell because iconv changes them too.
            expected.append(utf8, out_at);
        }
        expected += '\n';
    }
    iconv_close(converter);
    const std::string text = read_text(folder.path() / "screen.txt");
    EXPECT_EQ(text, expected);
    EXPECT_NE(text.find("\u0159\u017d"), std::string::npos) << "ř and Ž typed in editor mode";
}

TEST_F(HeadlessRun, AShotOrDumpThatCannotBeWrittenEndsTheRunWithStatus3AndLeavesNoFile) {
    struct Case {
        std::string script;
        std::string error_event;
    };
    const Case cases[] = {
        {"at 0.5 shot missing/x.png\n",
         R"({"t":0.5,"event":"error","action":"shot","file":"missing/x.png",)"
         R"("message":"No such file or directory"})"},
        // A folder in the way is refused before anything is written.
        {"pass 2 dump taken\n", R"({"t":0.0004,"event":"error","action":"dump","file":"taken",)"
                                R"("message":"Is a directory"})"},
        {"at 0 shot taken\n", R"({"t":0,"event":"error","action":"shot","file":"taken",)"
                              R"("message":"Is a directory"})"},
        {"at 0.5 picture 2 taken\n",
         R"({"t":0.5,"event":"error","action":"picture","file":"taken",)"
         R"("message":"Is a directory"})"},
        {"at 0.5 text missing/x.txt\n",
         R"({"t":0.5,"event":"error","action":"text","file":"missing/x.txt",)"
         R"("message":"No such file or directory"})"},
    };
    // Made once, before the loop, to stand in the way of the cases that write to "taken". It has
    // to stay empty through all of them, which the last check in the loop looks at.
    std::filesystem::create_directory(folder.path() / "taken");
    for (const auto& c : cases) {
        // The run ends there: no later trigger fires, no exit event.
        const Outcome outcome = run_headless(folder, c.script + "at 1 dump later.json\n");
        EXPECT_EQ(outcome.status, 3) << c.script << outcome.errors;
        ASSERT_FALSE(outcome.events.empty()) << c.script;
        EXPECT_EQ(outcome.events.back(), c.error_event) << c.script;
        // The failure is told as an event and not on standard error, which is kept for trouble
        // with the script, the options or the font.
        EXPECT_EQ(outcome.errors, "") << c.script;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        // The whole listing is compared, so a half-written or temporary file left behind would
        // show as well as a file under the target's name.
        const std::vector<std::string> expected = {"errors.txt", "events.txt", "fonty",
                                                   "script.txt", "taken"};
        EXPECT_EQ(left, expected) << c.script;
        EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "taken"));
    }
}

// Windows gives its devices' names (in any case, with any ending) to no file, and drops a
// dot that ends a name: such a target is refused by name there, and is a file like any other
// elsewhere. (A script cannot name a file ending in a space: a line's end is trimmed.)
TEST_F(HeadlessRun, WindowsDeviceNamesAndNameEndingsAreRefusedByNameThereOnly) {
    // The variable, not the system these tests were built for, says which rules the program under
    // test follows. Unset means not Windows, and the null check must come first because a
    // std::string cannot be made from a null pointer.
    const char* system = std::getenv("TRELUNAX_HEADLESS_SYSTEM");
    const bool windows = system != nullptr && std::string(system) == "windows";
    const std::pair<const char*, const char*> cases[] = {
        {"shot CON", "CON is a device name on Windows"},
        {"shot NUL.png", "NUL is a device name on Windows"},
        {"dump aux.json", "aux is a device name on Windows"},
        {"record COM1.gif", "COM1 is a device name on Windows"},
        {"dump lpt1.txt", "lpt1 is a device name on Windows"},
        {"shot x.png.", "Windows drops the dot or space that ends the name"},
    };
    for (const auto& [action, reason] : cases) {
        SCOPED_TRACE(action);
        // Takes the characters before the first space: "shot CON" gives "shot" from 4 characters,
        // and the name starts at 5. Each action in the table must therefore have a verb, one space
        // and a name.
        const std::string verb(action, std::string_view(action).find(' '));
        const std::string file = std::string(action).substr(verb.size() + 1);
        const Outcome outcome = run_headless(folder, "at 0.5 " + verb + " " + file + "\nstop 1\n");
        if (windows) {
            EXPECT_EQ(outcome.status, 3) << outcome.errors;
            ASSERT_FALSE(outcome.events.empty());
            EXPECT_EQ(outcome.events.back(), R"({"t":0.5,"event":"error","action":")" + verb +
                                                 R"(","file":")" + file + R"(","message":")" +
                                                 reason + R"("})");
            EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"errors.txt", "events.txt",
                                                                         "fonty", "script.txt"}));
        } else {
            EXPECT_EQ(outcome.status, 124) << outcome.errors;
            EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / file));
            // Removed so that the next case starts from the same folder and its file can only be
            // its own.
            std::filesystem::remove(folder.path() / file);
        }
    }
}

TEST_F(HeadlessRun, MissingFontFolderShowsTheHelpScreenBeforeAnyGrowth) {
    std::filesystem::remove_all(folder.path() / "fonty");
    // The dump stands before the key of the same moment and so shows the help screen still up; the
    // key then ends the run. Three events are expected: the opening mode, the help screen's mode
    // at the same time 0, and the exit.
    const Outcome outcome = run_headless(folder, "at 0.5 dump d.json\nat 0.5 key x\n");
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    ASSERT_EQ(outcome.events.size(), 3u);
    EXPECT_EQ(outcome.events[1], R"({"t":0,"event":"mode","mode":"640x350"})");
    EXPECT_EQ(
        read_text(folder.path() / "d.json").find(R"({"t": 0.5, "passes": 0, "activity": "help")"),
        0u);
}

// 8-bit RGB of a shot, with its lines repeated to 480 as a recording shows the 350-line mode.
std::vector<std::uint8_t> shot_as_recorded(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        ADD_FAILURE() << "cannot read " << file;
        return {};
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
    const std::size_t line_bytes = std::size_t{image.width} * 3;
    std::vector<std::uint8_t> picture;
    for (std::size_t y = 0; y < 480; ++y) {
        const auto line =
            rgb.begin() + static_cast<std::ptrdiff_t>(y * image.height / 480 * line_bytes);
        picture.insert(picture.end(), line, line + static_cast<std::ptrdiff_t>(line_bytes));
    }
    return picture;
}

// A frame is taken at the first look at or after a whole hundredth, as a shot `at` that
// moment is: a second run of the same script, with a shot at each frame's start, sees what
// each frame shows.
TEST_F(HeadlessRun, ARecordingShowsWhatShotsShowAtTheSameMoments) {
    // The recording stops at 3.5 s, before the key at 4 s that ends the run, so its end is set by
    // the script and not by the exit.
    const std::string script =
        "at 0 record take.gif\nat 1 key Enter\nat 2 key Esc\nat 2.5 key Esc\n"
        "at 3.5 record stop\nat 4 key q\n";
    ASSERT_EQ(run_headless(folder, script).status, 0);
    const auto animation = testing_support::decode_gif_file(folder.path() / "take.gif");
    ASSERT_FALSE(animation.frames.empty());
    EXPECT_TRUE(animation.loops);
    // Recorded until the stop at 3.5 s.
    const auto& last = animation.frames.back();
    // Times in the animation are in hundredths of a second, so a start plus a delay of 350 is 3.5
    // s.
    EXPECT_EQ(last.starts_cs + last.delay_cs, 350);

    // The shots go after the script's own lines, so at a shared moment they come after its keys
    // and its record lines. A frame that starts at 12 hundredths adds a shot at 0.120000 named by
    // the frame's index. The second run records take.gif again, which does no harm as the first
    // animation is already decoded.
    std::string with_shots = script;
    for (std::size_t i = 0; i < animation.frames.size(); ++i)
        with_shots += "at " + std::to_string(animation.frames[i].starts_cs / 100.0) + " shot " +
                      std::to_string(i) + ".png\n";
    ASSERT_EQ(run_headless(folder, with_shots).status, 0);
    // The opening, growth, editor mode with its bar shown and hidden, the help screen.
    std::set<int> moments_seen;
    for (std::size_t i = 0; i < animation.frames.size(); ++i) {
        const auto& frame = animation.frames[i];
        EXPECT_EQ(frame.rgb, shot_as_recorded(folder.path() / (std::to_string(i) + ".png")))
            << "frame " << i << " at " << frame.starts_cs << " cs";
        // Sorts the frames into the first second, the second one and the time after, so that the
        // set checked below shows that each stretch of the script was recorded.
        moments_seen.insert(frame.starts_cs < 100 ? 0 : frame.starts_cs < 200 ? 1 : 2);
    }
    EXPECT_EQ(moments_seen, (std::set<int>{0, 1, 2}));
    EXPECT_GT(animation.frames.size(), 6u) << "the bar blinks in editor mode";
    // Growing at full speed for the first second, the animation moves as the screen does: a
    // frame at least every four hundredths.
    int growing_frames = 0;
    for (const auto& frame : animation.frames) {
        if (frame.starts_cs >= 100) break;
        EXPECT_LE(frame.delay_cs, 4) << "frame at " << frame.starts_cs << " cs";
        ++growing_frames;
    }
    // Filling 100 hundredths with frames of at most 4 takes at least 100 / 4 = 25 of them.
    EXPECT_GE(growing_frames, 25);
}

TEST_F(HeadlessRun, ARecordingThatCannotBeMadeEndsTheRunWithAnErrorAndLeavesNoFile) {
    folder.write_file("plain", {'x'});
    struct Case {
        const char* what;
        std::string script;
        std::string error_event;
        std::vector<std::string> files_left;
    };
    // A second start fails without spoiling the first recording: one.gif is kept. A stop with
    // nothing running has no file to name, so its event has no "file" field.
    const Case cases[] = {
        {"a folder that is a file",
         "at 0.5 record plain/take.gif\n",
         R"({"t":0.5,"event":"error","action":"record","file":"plain/take.gif","message":"Not a directory"})",
         {}},
        {"started twice",
         "at 0.5 record one.gif\nat 0.7 record two.gif\n",
         R"({"t":0.7,"event":"error","action":"record","file":"two.gif","message":"already recording to one.gif"})",
         {"one.gif"}},
        {"stopped when none runs",
         "at 0.5 record stop\n",
         R"({"t":0.5,"event":"error","action":"record","message":"no recording is running"})",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share a folder, so the one.gif of the second would otherwise be counted among
        // the files of the third.
        for (const char* name : {"one.gif", "two.gif"})
            std::filesystem::remove(folder.path() / name);
        // The added keys would bring an ordinary exit with status 0, so a status of 3 shows that
        // the run ended at the error.
        const Outcome outcome = run_headless(folder, c.script + "at 2 key Esc\nat 3 key q\n");
        EXPECT_EQ(outcome.status, 3);
        ASSERT_FALSE(outcome.events.empty());
        EXPECT_EQ(outcome.events.back(), c.error_event);
        std::vector<std::string> gifs;
        // Looks below the folder too, and counts names ending in .part as well as .gif, so either
        // kind left anywhere fails the comparison.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
            if (entry.path().extension() == ".gif" || entry.path().extension() == ".part")
                gifs.push_back(entry.path().filename().string());
        EXPECT_EQ(gifs, c.files_left);
        // A recording running when the run ends is finished, whole.
        for (const std::string& left : c.files_left)
            EXPECT_FALSE(testing_support::decode_gif_file(folder.path() / left).frames.empty());
    }
}

}  // namespace
