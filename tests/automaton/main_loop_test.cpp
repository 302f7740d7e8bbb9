#include <gtest/gtest.h>

#include "platform/machine.h"
#include "state/program_state.h"
#include "tests/support/program_run.h"

namespace {

using platform::microseconds_per_second;
using testing_support::ProgramRun;

const std::string esc = "\x1b";
const std::string enter = "\r";
const std::string f1("\0;", 2);

TEST(MainLoop, SpeedKeysStepByTenAndSoundTheToneAtEitherLimit) {
    ProgramRun run;
    run.record_passes = true;
    // A key put in after pass n is read at the end of pass n and acted on in pass n + 1.
    for (int pass = 1; pass <= 51; ++pass) run.key_after_pass(pass, "-");
    for (int pass = 60; pass <= 110; ++pass) run.key_after_pass(pass, "+");
    run.end_after_pass(120);
    EXPECT_EQ(run.run(), 0);
    const auto& delay = run.delay_after_pass;
    ASSERT_GE(delay.size(), 120u);
    EXPECT_EQ(delay[0], 0);   // pass 1: no key yet
    EXPECT_EQ(delay[1], 10);  // pass 2 acted on the first "-"
    EXPECT_EQ(delay[49], 490);
    EXPECT_EQ(delay[50], 500);  // the 50th "-"
    EXPECT_EQ(delay[51], 500);  // the 51st: the tone, no change
    EXPECT_EQ(delay[60], 490);
    EXPECT_EQ(delay[109], 0);
    EXPECT_EQ(delay[110], 0);  // the 51st "+"
    ASSERT_EQ(run.host.tones.size(), 2u);
    for (const auto& tone : run.host.tones) {
        EXPECT_EQ(tone.frequency_hz, 37);
        EXPECT_FLOAT_EQ(tone.duration_ticks, 1.0f);
    }
}

TEST(MainLoop, EscEndsGrowthAtOnceAndF1BeforeTheNextGrowthStep) {
    for (const std::string& key : {esc, f1}) {
        ProgramRun run;
        run.key_after_pass(3, key);
        run.key_after_pass(3, "x");  // the help screen's key, already waiting
        EXPECT_EQ(run.run(), 0);
        EXPECT_EQ(state::program_state().passes, 3);
        EXPECT_EQ(state::program_state().activity, state::Activity::help);
        ASSERT_EQ(run.host.modes.size(), 2u);
        EXPECT_EQ(run.host.modes[1], platform::VideoMode::ega_640x350);
        EXPECT_EQ(run.host.end_statuses, std::vector<int>{0});
    }
}

TEST(MainLoop, OtherKeysAreConsumedWithoutEffect) {
    ProgramRun run;
    for (const std::string& key : {std::string("a"), std::string("H"), std::string("\0H", 2),
                                   std::string("\0<", 2), std::string("\x08")})
        run.key_after_pass(2, key);
    run.end_after_pass(10);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(state::program_state().passes, 10);
    EXPECT_EQ(state::program_state().delay_count, 0);
    EXPECT_EQ(state::program_state().cursor, (state::CellPosition{30, 40}));
}

TEST(MainLoop, PassesKeepThePaceOfTheMachine) {
    ProgramRun run;
    run.record_passes = true;
    for (int pass = 3; pass <= 52; ++pass) run.key_after_pass(pass, "-");
    run.end_after_pass(2000);
    run.run();
    const auto& t = run.time_after_pass;
    // At delay 0 a pass is one key read: 2500 passes a second.
    EXPECT_EQ(t[1] - t[0], 400);
    // At delay 500 it is 500 repetitions of 15 us and the key read: about 127 a second.
    EXPECT_EQ(t[1001] - t[1000], 500 * 15 + 400);
    EXPECT_NEAR(static_cast<double>(microseconds_per_second) / (t[1001] - t[1000]), 126.6, 0.1);
}

TEST(MainLoop, EachGrowthStepDrawsItsCellLightCyanOnBlue) {
    ProgramRun run;
    // Stop right after the first growth step, before anything else is drawn.
    EXPECT_EQ(run.run(platform::key_read_cost_us), testing_support::stopped_by_test);
    EXPECT_EQ(state::program_state().passes, 1);
    // Row 43, column 43 shows the glyph of code 33 (value 1): pixel row 336, x 336.
    const auto font = testing_support::patterned_font();
    const auto& adapter = platform::machine().adapter;
    for (int line = 0; line < 8; ++line)
        for (int x = 0; x < 8; ++x) {
            const bool set = (font[16 * 33 + line] >> (7 - x)) & 1;
            ASSERT_EQ(adapter.pixel(336 + x, 336 + line), set ? 11 : 1) << line << "," << x;
        }
    // Around it the opening picture: yellow inside the red circle, blue outside.
    EXPECT_EQ(adapter.pixel(320, 240), 14);
    EXPECT_EQ(adapter.pixel(335, 336), 14);
    EXPECT_EQ(adapter.pixel(0, 0), 1);
    EXPECT_TRUE(adapter.at_rest());
}

TEST(MainLoop, EnterReachesEditorModeAndGrowthGoesOnAfterIt) {
    ProgramRun run;
    run.key_after_pass(5, enter);
    run.key_after_pass(5, esc);  // leaves editor mode only
    run.end_after_pass(8);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(state::program_state().passes, 8);
}

// What the font's reads tell the host reaches the host the run is on: a font cut short, and
// one that is not there.
TEST(ProgramRunObserver, PassesTheFontsTroublesToTheHost) {
    ProgramRun short_font;
    short_font.font = testing_support::patterned_font(100);
    short_font.end_after_pass(1);
    EXPECT_EQ(short_font.run(), 0);
    ASSERT_EQ(short_font.host.short_reads.size(), 1u);
    EXPECT_EQ(short_font.host.short_reads[0].got_bytes, 100u);
    EXPECT_TRUE(short_font.host.file_failures.empty());

    ProgramRun no_font;
    no_font.font_file = false;
    no_font.run();
    EXPECT_EQ(no_font.host.file_failures.size(), 1u);
    EXPECT_TRUE(no_font.host.short_reads.empty());
}

}  // namespace
