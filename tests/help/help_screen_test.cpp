/*
 * Runs the whole program into its help screen, by Esc or by a missing font folder, and checks the
 * page, the video modes, the timing and the end status. Keys and probes are registered before
 * run(), and the checks read the machine as the run left it. Times are compared exactly on the
 * machine's own clock, counted from the moment help began.
 */
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/services.h"
#include "state/program_state.h"
#include "tests/help/text_page.h"
#include "tests/support/program_run.h"

namespace {

using platform::Microseconds;
using platform::VideoMode;
using testing_support::in_help_wait;
using testing_support::pixels_of_colour_in_row;
using testing_support::ProgramRun;
using testing_support::put_key;
using testing_support::shows_text_page;

const platform::KeyString esc = platform::character_key(platform::code::esc);
const platform::KeyString any_key = platform::character_key('x');
constexpr std::int64_t esc_pass = 5;
constexpr Microseconds wait_before_key_us = 10'000;
// The full list of mode sets in order. It is compared as a whole, so an extra or repeated mode set
// fails as well.
const std::vector<VideoMode> growth_then_help = {VideoMode::vga_640x480, VideoMode::ega_640x350};

// The pass number is captured by value because the returned function is called long after this one
// has returned.
std::function<bool()> after_pass(std::int64_t pass) {
    return [pass] { return state::program_state().passes == pass; };
}

// Esc after a few growth steps; a key some time into the help screen's wait, whose moment
// lands in key_pushed_us.
void esc_then_key_in_the_wait(ProgramRun& program, Microseconds& key_pushed_us) {
    // Both arguments are captured by reference in the registered actions, so the caller must keep
    // them alive until run() returns.
    program.once_when(after_pass(esc_pass), put_key(esc));
    program.once_when(
        [&program] {
            // Testing for the wait first keeps help_began_us from being dereferenced before help
            // has started.
            return in_help_wait() &&
                   platform::machine().now_us >= *program.help_began_us + wait_before_key_us;
        },
        [&key_pushed_us] {
            key_pushed_us = platform::machine().now_us;
            platform::machine().keys.push(any_key);
        });
}

TEST(HelpScreen, EscShowsTheLinesInTheirColoursOnBlueAndRow25Blank) {
    ProgramRun program;
    Microseconds key_pushed_us = -1;
    esc_then_key_in_the_wait(program, key_pushed_us);
    ASSERT_EQ(program.run(), 0);
    const platform::VgaAdapter& adapter = platform::machine().adapter;
    EXPECT_EQ(program.host.modes, growth_then_help);
    // Palette entry 0 holds EGA colour 1: colour 0 shows blue.
    EXPECT_EQ(adapter.palette().attribute(0), 1);
    EXPECT_EQ(adapter.palette().rgb(0), testing_support::blue_rgb);
    const auto rows = testing_support::help_page_rows();
    EXPECT_TRUE(shows_text_page(adapter, rows, testing_support::blue_rgb));
    // Requires at least one pixel in each line's own colour, so a row left empty cannot pass. Text
    // rows count from 1 and the vector from 0, hence the row - 1.
    for (std::size_t row = 1; row <= rows.size(); ++row)
        EXPECT_GT(pixels_of_colour_in_row(adapter, static_cast<int>(row), rows[row - 1].colour), 0)
            << "text row " << row;
}

TEST(HelpScreen, TheFirstKeyAfterThePromptEndsTheProgramWithStatusZero) {
    ProgramRun program;
    // No real push time is negative, so if the key is never pushed the lower bound checked after
    // the run fails.
    Microseconds key_pushed_us = -1;
    esc_then_key_in_the_wait(program, key_pushed_us);
    EXPECT_EQ(program.run(), 0);
    EXPECT_EQ(program.host.end_statuses, std::vector<int>{0});
    EXPECT_TRUE(program.host.fatal_messages.empty());
    // The key read that found the key was the last: the end followed it at once.
    ASSERT_GE(key_pushed_us, *program.help_began_us + wait_before_key_us);
    // Exactly one key read lies between the push and the end. A second read, or anything else that
    // took time, would move the clock past this sum.
    EXPECT_EQ(platform::machine().now_us, key_pushed_us + platform::key_read_cost_us);
    EXPECT_TRUE(platform::machine().keys.empty());
}

TEST(HelpScreen, AKeyAlreadyWaitingEndsTheWaitAtOnce) {
    ProgramRun program;
    // As a second Esc from the key's auto-repeat would be.
    program.once_when(after_pass(esc_pass), [] {
        // The first Esc ends growth at pass 5; the second stays in the queue and is there when the
        // wait begins.
        platform::machine().keys.push(esc);
        platform::machine().keys.push(esc);
    });
    EXPECT_EQ(program.run(), 0);
    EXPECT_EQ(state::program_state().activity, state::Activity::help);
    EXPECT_EQ(program.host.end_statuses, std::vector<int>{0});
    ASSERT_TRUE(program.help_began_us);
    // The wait costs a single key read, with no time spent waiting for a key to arrive.
    EXPECT_EQ(platform::machine().now_us, *program.help_began_us + platform::key_read_cost_us);
}

TEST(HelpScreen, AMissingFontFolderShowsItRightAfterTheOpeningPicture) {
    constexpr platform::Point centre{320, 240};
    constexpr int yellow = 14;
    constexpr int blue = 1;
    ProgramRun program;
    program.font_file = false;  // no fonty folder
    // Starts as a value that is no colour, so the checks below fail if the probe never runs.
    int centre_colour = -1;
    int corner_colour = -1;
    // Fires as soon as the activity turns to help, while the opening picture is still on the
    // screen. After the run the adapter holds the text page, so the pixels have to be sampled
    // here.
    program.once_when([] { return state::program_state().activity == state::Activity::help; },
                      [&] {
                          centre_colour = platform::machine().adapter.pixel(centre.x, centre.y);
                          corner_colour = platform::machine().adapter.pixel(0, 0);
                      });
    program.once_when(in_help_wait, put_key(any_key));
    EXPECT_EQ(program.run(), 0);
    EXPECT_EQ(centre_colour, yellow);
    EXPECT_EQ(corner_colour, blue);
    // No growth step ran: the missing folder was noticed before the first pass was counted.
    EXPECT_EQ(state::program_state().passes, 0);
    EXPECT_TRUE(state::program_state().failure_route.handling);
    EXPECT_EQ(program.host.modes, growth_then_help);
    EXPECT_TRUE(program.host.fatal_messages.empty());
    EXPECT_TRUE(shows_text_page(platform::machine().adapter, testing_support::help_page_rows(),
                                testing_support::blue_rgb));
}

}  // namespace
