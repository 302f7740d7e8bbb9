// The live host core's schedule on a simulated wall clock, with the platform's own services
// standing in for the program: when the host sleeps and for how long, when it refreshes the
// picture, how far machine time is from the wall clock after a key wait, and what a Pause
// holds.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/keyboard/key_event.h"
#include "platform/live/live_host.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/services.h"
#include "platform/wall_clock.h"
#include "tests/platform/live/simulated_clock.h"

namespace platform {
namespace {

using keyboard::PcKey;

constexpr Microseconds ms = 1000;
constexpr Microseconds window_refresh_us = 13'333;  // a 75 Hz display
constexpr Microseconds leeway_us(Microseconds refresh_us) {
    return refresh_us / 4;
}

class ClockedHost : public live::LiveHost {
  public:
    explicit ClockedHost(Microseconds refresh_us) : LiveHost(refresh_us) {}

    // A key pressed and let go at a moment of the wall clock.
    void press_at(Microseconds wall_us, PcKey key, char32_t text = 0) {
        clock.at(wall_us, [this, key, text] {
            take_key(keyboard::key_press(key, 0, text));
            if (text) take_key(keyboard::text_typed(std::u32string(1, text)));
            take_key(keyboard::key_release(key));
        });
    }

    void mode_set(VideoMode) override {}
    void sound(int, float) override {}
    void fatal_report(std::string_view) override {}
    void end(int) override {}

    struct Wait {
        Microseconds at_us;
        std::optional<Microseconds> wake_us;
        Microseconds machine_us;
    };
    mutable testing_support::SimulatedClock clock;
    Microseconds call_cost_us = 0;  // the wall time a service call takes: a slow computer
    std::vector<Wait> waits;
    std::vector<Microseconds> refreshes;
    std::vector<Microseconds> presents;
    std::function<void(bool paused)> on_paused;

  private:
    Microseconds wall_us() const override { return clock.look(); }
    void wait_for_events(std::optional<Microseconds> wake_us) override {
        waits.push_back({clock.now_us(), wake_us, machine().now_us});
        clock.sleep(wake_us);
        keys_taken();
    }
    bool needs_present() const override { return machine().adapter.memory().any_dirty(); }
    void present() override {
        machine().adapter.memory().clear_dirty();
        presents.push_back(clock.now_us());
    }
    void refreshed(Microseconds now_us) override { refreshes.push_back(now_us); }
    void before_pace() override { clock.spend(call_cost_us); }
    void show_paused(bool paused) override {
        if (on_paused) on_paused(paused);
    }
};

// A fresh machine on the host at wall time 0, in the graphics mode.
void start_on(ClockedHost& host) {
    start_machine({host, noon_cs});
    set_mode(VideoMode::vga_640x480);
}

// As the pattern grows: a drawing and a key read, over and over, for this long of machine time.
void draw_and_read_for(Microseconds machine_us) {
    const Microseconds until_us = machine().now_us + machine_us;
    for (int colour = 1; machine().now_us < until_us; colour = colour % 15 + 1) {
        filled_box({0, 0}, {7, 7}, colour);
        ASSERT_TRUE(key_read().empty());
    }
}

// On a computer faster than the machine, the machine runs a refresh ahead and the host sleeps
// until it is due: one wake-up a refresh, every one a sleep, and the refresh that shows what
// was drawn made at that wake-up rather than at one of its own.
TEST(LiveCoreSchedule, AFastComputerSleepsOnceARefreshAndEachWakeUpServesTheRefresh) {
    for (const Microseconds refresh_us : {window_refresh_us, live::usual_refresh_us}) {
        SCOPED_TRACE(refresh_us);
        ClockedHost host(refresh_us);
        start_on(host);
        draw_and_read_for(1'000 * ms);
        const auto refreshes_in_a_second = static_cast<double>(1'000 * ms) / refresh_us;
        EXPECT_NEAR(static_cast<double>(host.waits.size()), refreshes_in_a_second, 1.5);
        for (const ClockedHost::Wait& wait : host.waits) {
            ASSERT_TRUE(wait.wake_us.has_value());
            EXPECT_GT(*wait.wake_us, wait.at_us) << "a wake-up of its own at " << wait.at_us;
        }
        // Each refresh is made at a wake-up's end (or at the start), a refresh or a key read
        // more after the one before; the picture drawn meanwhile shown with it.
        ASSERT_GE(host.refreshes.size(), host.waits.size());
        for (std::size_t i = 1; i < host.refreshes.size(); ++i) {
            const Microseconds apart_us = host.refreshes[i] - host.refreshes[i - 1];
            EXPECT_GE(apart_us, refresh_us) << "refresh " << i;
            EXPECT_LE(apart_us, refresh_us + key_read_cost_us) << "refresh " << i;
            EXPECT_EQ(host.refreshes[i], host.waits[i - 1].wake_us) << "refresh " << i;
        }
        EXPECT_EQ(host.presents, host.refreshes);
    }
}

// On a computer too slow for the machine, the machine never sleeps: a due refresh waits for
// the run to end for a leeway of a quarter refresh, and is then made with a yield to the
// system at the next look at the clock, so the refreshes come a refresh and a leeway apart or,
// once the machine is far behind and the clock is looked at only every so many calls, at the
// next look.
TEST(LiveCoreSchedule, ASlowComputerRefreshesALeewayLateWithAYield) {
    for (const Microseconds refresh_us : {window_refresh_us, live::usual_refresh_us}) {
        SCOPED_TRACE(refresh_us);
        ClockedHost host(refresh_us);
        host.call_cost_us = (key_read_cost_us + key_read_cost_us / 8) / 2;  // two calls a read
        start_on(host);
        draw_and_read_for(500 * ms);
        ASSERT_GT(host.refreshes.size(), 10u);
        for (const ClockedHost::Wait& wait : host.waits)
            EXPECT_EQ(wait.wake_us, wait.at_us) << "a sleep at " << wait.at_us;
        EXPECT_EQ(host.waits.size(), host.refreshes.size()) << "a yield with each refresh";
        for (std::size_t i = 1; i < host.refreshes.size(); ++i) {
            const Microseconds apart_us = host.refreshes[i] - host.refreshes[i - 1];
            EXPECT_GE(apart_us, refresh_us + leeway_us(refresh_us)) << "refresh " << i;
            EXPECT_LE(apart_us, refresh_us + leeway_us(refresh_us) +
                                    ClockReads::calls_between_reads * host.call_cost_us)
                << "refresh " << i;
        }
    }
}

// A wait for a key sleeps until the key, in one go; the reads the wall clock made room for
// count as made, the one that finds the key among them, so that the machine leaves the wait
// within a read before the wall clock and not past it: ahead of it, the next pace would make
// the program wait again. Bounded or not, and a wait that ends without a key ends at its end
// exactly, as the loop of reads would.
TEST(LiveCoreSchedule, AKeyWaitSleepsUntilTheKeyAndLeavesTheMachineNoLaterThanTheClock) {
    struct Case {
        const char* name;
        bool bounded;  // read_keys_while the clock is below a bound, or wait_for_key
        std::optional<Microseconds> key_after_us;  // a key pressed this long into the wait
    };
    const Case cases[] = {
        {"a key ends a wait with no end", false, 345'678},
        {"a key soon after the wait begins", false, 1'234},
        {"a key ends a wait for a while", true, 456'789},
        {"a wait for a while ends at its end", true, std::nullopt},
    };
    constexpr float wait_s = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockedHost host(window_refresh_us);
        start_on(host);
        draw_and_read_for(100 * ms);
        // The picture the run drew is shown before the wait, which then draws nothing.
        const Microseconds from_wall_us = host.clock.now_us();
        const Microseconds from_machine_us = machine().now_us;
        const std::size_t waits_before = host.waits.size();
        if (c.key_after_us) host.press_at(from_wall_us + *c.key_after_us, PcKey::x, U'x');
        const float until_s = clock() + wait_s;
        const KeyString key = c.bounded
                                  ? read_keys_while({}, [until_s](float s) { return s < until_s; })
                                  : wait_for_key();
        EXPECT_EQ(key, c.key_after_us ? "x" : "");
        // The pace tied machine time 0 to the wall clock's 0, and nothing has held it since.
        const Microseconds wall_us = host.clock.now_us();
        EXPECT_EQ(host.waits.size() - waits_before, 1u) << "one sleep";
        if (c.key_after_us) {
            EXPECT_EQ(wall_us, from_wall_us + *c.key_after_us) << "woken by the key";
            EXPECT_LE(machine().now_us, wall_us);
            EXPECT_GT(machine().now_us, wall_us - key_read_cost_us);
        } else {
            // The reads the loop makes until its clock reaches the bound, slept through.
            const Microseconds end_us = machine().now_us;
            std::int64_t reads = 0;
            machine().now_us = from_machine_us;
            while (clock() < until_s)
                machine().now_us = from_machine_us + ++reads * key_read_cost_us;
            EXPECT_EQ(end_us, machine().now_us);
            EXPECT_EQ(wall_us, end_us);
        }
    }
}

// Pause holds the machine at its next service call: machine time stands still, the host
// sleeps until the key that ends the hold with nothing to wake it before, the wall time held
// goes to the machine's time of day, and the run goes on at its pace rather than racing to
// make up the time held.
TEST(LiveCoreSchedule, APauseHoldsMachineTimeStillAndTheRunGoesOnAtItsPace) {
    constexpr Microseconds pause_at_us = 200 * ms + 123;
    constexpr Microseconds held_us = 750 * ms;
    ClockedHost host(live::usual_refresh_us);
    std::vector<Microseconds> machine_when_shown;
    std::vector<bool> shown;
    host.on_paused = [&](bool paused) {
        shown.push_back(paused);
        machine_when_shown.push_back(machine().now_us);
    };
    start_on(host);
    host.press_at(pause_at_us, PcKey::pause);
    // The key that ends the hold is taken for that and nothing else.
    host.press_at(pause_at_us + held_us, PcKey::x, U'x');
    draw_and_read_for(150 * ms);
    const float clock_before_s = clock();
    const Microseconds machine_before_us = machine().now_us;
    draw_and_read_for(400 * ms);
    ASSERT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(machine_when_shown[0], machine_when_shown[1]) << "machine time stood still";
    EXPECT_EQ(machine().held_us, held_us);
    EXPECT_TRUE(machine().keys.empty());
    const Microseconds ran_us = machine().now_us - machine_before_us;
    EXPECT_NEAR(clock() - clock_before_s, static_cast<double>(ran_us + held_us) / 1e6, 0.011)
        << "the time of day ran on through the hold";
    // Every wait, the hold's too, a sleep; no sleep that comes more than a refresh of machine
    // time after the one before, as it would if the run made up the time held.
    for (std::size_t i = 1; i < host.waits.size(); ++i) {
        ASSERT_TRUE(host.waits[i].wake_us.has_value() || host.waits[i].at_us >= pause_at_us)
            << "wait " << i;
        EXPECT_LE(host.waits[i].machine_us - host.waits[i - 1].machine_us,
                  live::usual_refresh_us + key_read_cost_us)
            << "wait " << i;
    }
}

}  // namespace
}  // namespace platform
