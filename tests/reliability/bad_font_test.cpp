// Bad font files through the whole program. A file that is there and readable loads whatever
// its length, and the pattern grows with the glyphs it gives (blank past its end); anything
// else in its place leads to the help and exit screen right after the opening picture, before
// any growth step, and leaves the folder as it was. (The font folder missing altogether is
// shown through the whole program in tests/help and tests/platform/headless.)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "platform/image/frame_pixels.h"
#include "platform/machine.h"
#include "state/program_state.h"
#include "tests/reliability/key_feed.h"
#include "tests/reliability/program_watch.h"
#include "tests/support/other_user.h"

namespace {

namespace fs = std::filesystem;
using testing_support::patterned_font;

constexpr std::int64_t passes_of_growth = 300;
constexpr platform::Microseconds help_key_at_us = 50'000;
constexpr platform::Microseconds longest_run_us = 10 * platform::microseconds_per_second;

const fs::path font_file = "kamenic8.fon";

// The screen once start-up is done and before the first growth step.
const std::vector<std::uint8_t>& opening_picture() {
    static const std::vector<std::uint8_t> picture = [] {
        reliability::WatchedRun run;
        std::vector<std::uint8_t> seen;
        run.on_service_call = [&] {
            if (seen.empty() && state::program_state().font.bytes.size() == patterned_font().size())
                seen = platform::frame_rgb(platform::machine().adapter);
        };
        run.run(platform::microseconds_per_second / 100);
        return seen;
    }();
    return picture;
}

std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        names.insert(entry.path().lexically_relative(folder).string());
    return names;
}

// How a run with something other than a readable font file met the help screen.
struct HelpEntry {
    bool seen = false;
    std::int64_t passes = -1;
    bool failure_routed = false;
    bool showed_opening_picture = false;
};

// Runs the program with the font folder as make leaves it, expecting the help screen right
// after the opening picture; returns what is wrong, nothing when all is as it should be.
std::vector<std::string> help_right_after_opening_picture(
    const std::function<void(const fs::path& fonty)>& make) {
    const auto& page = reliability::reference_help_page();
    const auto& picture = opening_picture();
    reliability::WatchedRun run;
    run.font_file = false;
    make(run.folder.path() / "fonty");
    const auto before = listing(run.folder.path());
    HelpEntry entry;
    run.on_service_call = [&] {
        const state::ProgramState& s = state::program_state();
        if (!entry.seen && s.activity == state::Activity::help) {
            entry = {true, s.passes, s.failure_route.handling,
                     platform::frame_rgb(platform::machine().adapter) == picture};
        }
        if (platform::machine().now_us >= help_key_at_us && platform::machine().keys.empty())
            platform::machine().keys.push(" ");
    };
    const int status = run.run(longest_run_us);
    std::vector<std::string> problems = run.problems(page);
    if (status != 0) problems.push_back("status " + std::to_string(status));
    if (!entry.seen) problems.push_back("no help screen");
    if (entry.passes != 0) problems.push_back(std::to_string(entry.passes) + " passes before it");
    if (!entry.failure_routed) problems.push_back("no failure routed there");
    if (!entry.showed_opening_picture) problems.push_back("the opening picture was not on screen");
    if (listing(run.folder.path()) != before) problems.push_back("the folder changed");
    return problems;
}

TEST(BadFontFile, AnythingButAReadableFileShowsTheHelpScreenRightAfterTheOpeningPicture) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& fonty)> make;
    };
    const Case cases[] = {
        {"no file in the folder", [](const fs::path& fonty) { fs::create_directory(fonty); }},
        {"a folder in the file's place",
         [](const fs::path& fonty) { fs::create_directories(fonty / font_file); }},
        {"a FIFO",
         [](const fs::path& fonty) {
             fs::create_directory(fonty);
             ASSERT_EQ(::mkfifo((fonty / font_file).c_str(), 0600), 0);
         }},
        {"a dangling link",
         [](const fs::path& fonty) {
             fs::create_directory(fonty);
             fs::create_symlink("gone.fon", fonty / font_file);
         }},
        {"a link loop",
         [](const fs::path& fonty) {
             fs::create_directory(fonty);
             fs::create_symlink("loop.fon", fonty / font_file);
             fs::create_symlink(font_file, fonty / "loop.fon");
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(help_right_after_opening_picture(c.make), std::vector<std::string>{}) << c.what;
}

// The file is there but may not be read. Root reads every file, so as root the run is made
// as another user.
TEST(BadFontFile, AFileThatMayNotBeReadShowsTheHelpScreenRightAfterTheOpeningPicture) {
    reliability::reference_help_page();
    opening_picture();
    const auto problems = testing_support::problems_as_another_user([] {
        return help_right_after_opening_picture([](const fs::path& fonty) {
            fs::create_directory(fonty);
            std::ofstream(fonty / font_file, std::ios::binary) << "x";
            fs::permissions(fonty / font_file, fs::perms::none);
        });
    });
    if (!problems) GTEST_SKIP() << "root reads every file, and cannot give up root here";
    EXPECT_EQ(*problems, std::vector<std::string>{});
}

TEST(BadFontFile, AFileOfAnyLengthLoadsAndTheGlyphsGrowAsItGivesThem) {
    const auto& page = reliability::reference_help_page();
    struct Case {
        const char* what;
        std::size_t size;
    };
    // 1000 bytes hold the records of codes 0 to 62 whole; 5000 bytes one table and more.
    for (const Case c : {Case{"empty", 0}, Case{"short", 1000}, Case{"5000 bytes", 5000}}) {
        std::vector<std::uint8_t> bytes = patterned_font(c.size);
        reliability::WatchedRun run;
        run.font = bytes;
        run.expected_table = std::vector<std::uint8_t>(
            bytes.begin(), bytes.begin() + std::min<std::size_t>(c.size, 4096));
        run.on_service_call = reliability::type_every_code_then_end(passes_of_growth);
        EXPECT_EQ(run.run(longest_run_us), 0) << c.what;
        EXPECT_EQ(run.problems(page), std::vector<std::string>{}) << c.what;
        EXPECT_GT(state::program_state().passes, passes_of_growth) << c.what;
    }
}

}  // namespace
