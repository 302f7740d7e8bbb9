/*
 * Checks the blinking bar by looking at the screen at each service call while the cursor routine
 * runs. The fixture paints a known picture, and its hook feeds in scheduled keys when their time
 * comes and logs each change between the plain picture, the bar and anything else. Times are
 * machine time, not real time, so tests can compare exact microseconds. A test that calls start_at
 * must do so before it schedules keys, since that call empties the schedule and the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editor/editor_mode.h"
#include "platform/machine.h"
#include "platform/services.h"
#include "state/program_state.h"
#include "tests/support/test_host.h"

namespace {

using platform::machine;
using platform::Microseconds;

constexpr std::int16_t bar_colour = 11;
constexpr std::int16_t cell_byte_column = 5;
constexpr std::int16_t cell_pixel_row = 24;
// The cell covers x 40..47 and y 24..31, and the bar its last two rows, 30 and 31.
constexpr int cell_x = 8 * cell_byte_column;
constexpr int bar_top = cell_pixel_row + 6;
constexpr int bar_bottom = cell_pixel_row + 7;
using platform::noon_cs;
constexpr Microseconds one_read_us = platform::key_read_cost_us;

Microseconds us(double seconds) {
    return static_cast<Microseconds>(seconds * platform::microseconds_per_second);
}

// What the screen around the cell shows at a moment.
enum class Screen { as_before, bar, damaged };

// The screen from this moment until the next entry.
struct Change {
    Microseconds at_us;
    Screen screen;
};

// Entries must stand in order of time, because the hook looks no further than the next one.
struct ScheduledKey {
    Microseconds at_us;
    platform::KeyString key;
};

class BlinkCursor : public ::testing::Test {
  protected:
    void SetUp() override { start_at(noon_cs); }

    // A fresh machine whose clock starts at this time of day, the cell and a frame of one
    // pixel around it painted in every colour, so that a restore that misses a plane or a
    // pixel shows.
    void start_at(std::int32_t time_of_day_cs) {
        // Off during setup, so that a service call made there is not logged against the previous
        // picture.
        host.on_service_call = nullptr;
        platform::start_machine({host, time_of_day_cs});
        state::reset_program_state();
        platform::set_mode(platform::VideoMode::vga_640x480);
        // Since 3 and 16 share no factor, the ten pixels of a row all differ: row 23 begins 8, 11,
        // 14, 1.
        for (int y = cell_pixel_row - 1; y <= cell_pixel_row + 8; ++y)
            for (int x = cell_x - 1; x <= cell_x + 8; ++x)
                machine().adapter.set_pixel(x, y, (3 * x + 5 * y) % 16);
        // Taken before the hook goes in, which compares against it.
        before = region();
        scheduled.clear();
        next_key = 0;
        changes.clear();
        host.on_service_call = [this] { watch(); };
    }

    // The cell and its frame, 10 by 10 pixels, row by row; screen_now counts through them in the
    // same order.
    std::vector<int> region() const {
        std::vector<int> pixels;
        for (int y = cell_pixel_row - 1; y <= cell_pixel_row + 8; ++y)
            for (int x = cell_x - 1; x <= cell_x + 8; ++x)
                pixels.push_back(machine().adapter.pixel(x, y));
        return pixels;
    }

    // Builds the picture the bar should give and compares all of it, so a half-drawn bar or a
    // stray pixel in the frame counts as damaged.
    Screen screen_now() const {
        const std::vector<int> now = region();
        if (now == before) return Screen::as_before;
        std::vector<int> with_bar = before;
        std::size_t i = 0;
        for (int y = cell_pixel_row - 1; y <= cell_pixel_row + 8; ++y)
            for (int x = cell_x - 1; x <= cell_x + 8; ++x, ++i)
                if (y >= bar_top && y <= bar_bottom && x >= cell_x && x < cell_x + 8)
                    with_bar[i] = bar_colour;
        return now == with_bar ? Screen::bar : Screen::damaged;
    }

    // Keys are pushed once machine time has reached them, and the screen is noted at that moment,
    // before the program can react. The log takes transitions alone, so its first entry is the
    // screen at the first service call.
    void watch() {
        const Microseconds now = machine().now_us;
        while (next_key < scheduled.size() && scheduled[next_key].at_us <= now) {
            machine().keys.push(scheduled[next_key++].key);
            screen_at_key = screen_now();
        }
        const Screen screen = screen_now();
        if (changes.empty() || changes.back().screen != screen) changes.push_back({now, screen});
    }

    platform::KeyString blink() {
        return editor::blink_cursor(bar_colour, 6, 7, cell_pixel_row, cell_byte_column);
    }

    // Looks at the end state and the whole log, so damage that was later repaired fails as well.
    void expect_screen_as_before() {
        EXPECT_EQ(region(), before);
        for (const Change& change : changes) EXPECT_NE(change.screen, Screen::damaged);
    }

    testing_support::TestHost host;
    std::vector<int> before;
    std::vector<ScheduledKey> scheduled;
    std::size_t next_key = 0;
    // Starts as a value no test expects, so a key that was not delivered shows up as a failure.
    Screen screen_at_key = Screen::damaged;
    std::vector<Change> changes;
};

// The time of day as the clock service gives it at a machine time.
float clock_at(std::int32_t start_cs, Microseconds at_us) {
    const auto cs = (start_cs + at_us / 10'000) % platform::centiseconds_per_day;
    return static_cast<float>(cs) / 100.0f;
}

TEST_F(BlinkCursor, KeyAlreadyWaitingIsTakenAtTheFirstPollOfTheBar) {
    machine().keys.push("x");
    EXPECT_EQ(blink(), "x");
    EXPECT_EQ(machine().now_us, one_read_us);
    ASSERT_GE(changes.size(), 2u);
    // The bar is drawn before the first poll even though a key is waiting, so the log ends with
    // the bar and then its removal.
    EXPECT_EQ(changes[changes.size() - 2].screen, Screen::bar);
    EXPECT_EQ(changes.back().screen, Screen::as_before);
    EXPECT_EQ(changes.back().at_us, one_read_us);
    expect_screen_as_before();
}

TEST_F(BlinkCursor, TwoKeysInOneCallAreReturnedByTwoCalls) {
    machine().keys.push("a");
    machine().keys.push(platform::extended_key(platform::scan::del));
    EXPECT_EQ(blink(), "a");
    // The second key must stay in the buffer for the next call.
    EXPECT_EQ(machine().keys.size(), 1u);
    EXPECT_EQ(blink(), platform::extended_key(platform::scan::del));
    EXPECT_TRUE(machine().keys.empty());
    expect_screen_as_before();
}

TEST_F(BlinkCursor, KeyArrivingLaterEndsTheCallWithTheCellAsBefore) {
    struct Case {
        double at_s;
        platform::KeyString key;
        Screen shown_when_it_arrives;
    };
    // Odd phases show the bar, even ones the plain cell. These times fall in phases 1, 2, 5 and 8;
    // 0.80 is still in the eighth because some phases run past their tenth of a second.
    const Case cases[] = {
        {0.05, platform::extended_key(platform::scan::up), Screen::bar},
        {0.15, "a", Screen::as_before},
        {0.47, platform::character_key(255), Screen::bar},
        {0.80, platform::character_key(platform::code::esc), Screen::as_before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at_s);
        start_at(noon_cs);
        scheduled = {{us(c.at_s), c.key}};
        EXPECT_EQ(blink(), c.key);
        EXPECT_EQ(screen_at_key, c.shown_when_it_arrives);
        // Taken at the next key read; the bar, if shown, goes at that moment.
        EXPECT_GE(machine().now_us, us(c.at_s));
        EXPECT_LE(machine().now_us, us(c.at_s) + one_read_us);
        if (c.shown_when_it_arrives == Screen::bar)
            EXPECT_EQ(changes.back().at_us, machine().now_us);
        else
            EXPECT_LT(changes.back().at_us, us(c.at_s));
        expect_screen_as_before();
    }
}

// Each phase lasts until the first clock reading 0.1 s or more past its start; readings
// are one key read apart.
TEST_F(BlinkCursor, PhasesLastATenthOfASecondByTheClock) {
    scheduled = {{us(2.0), "k"}};
    EXPECT_EQ(blink(), "k");
    // At 0.11 s a phase, two seconds hold 18 of them.
    ASSERT_GE(changes.size(), 18u);
    EXPECT_EQ(changes[1].screen, Screen::bar);
    // Entry i ends the phase that entry i - 1 began, so the first bar is checked at i = 2. The
    // last entry is left out, as the key may have ended that phase early.
    for (std::size_t i = 2; i + 1 < changes.size(); ++i) {
        SCOPED_TRACE(i);
        const Change& start = changes[i - 1];
        const Change& end = changes[i];
        EXPECT_NE(start.screen, end.screen);
        const float start_clock = clock_at(noon_cs, start.at_us);
        EXPECT_GE(clock_at(noon_cs, end.at_us) - start_clock, 0.1f);
        EXPECT_LT(clock_at(noon_cs, end.at_us - one_read_us) - start_clock, 0.1f);
    }
    expect_screen_as_before();
}

TEST_F(BlinkCursor, KeepsBlinkingWhenTheClockPassesMidnight) {
    // Midnight falls in the middle of the first bar, so the first phase checked is the one that
    // crosses it.
    start_at(platform::centiseconds_per_day - 5);  // 23:59:59.95
    scheduled = {{us(1.0), "k"}};
    EXPECT_EQ(blink(), "k");
    ASSERT_GE(changes.size(), 10u);
    for (std::size_t i = 2; i + 1 < changes.size(); ++i) {
        SCOPED_TRACE(i);
        // Measured in machine time, as the time of day drops back to 0 here. The bounds are loose
        // because a clock of whole hundredths can show 0.1 s after little more than 0.09 s.
        const Microseconds phase_us = changes[i].at_us - changes[i - 1].at_us;
        EXPECT_GE(phase_us, us(0.09));
        EXPECT_LE(phase_us, us(0.12));
    }
    expect_screen_as_before();
}

}  // namespace
