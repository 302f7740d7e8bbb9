// A tape replayed through the live host core hands the keyboard over when its stop says, on a
// wall clock that a loaded computer moves: every look at it costs time, now and then the
// process stands still for a while, and a sleep lasts longer than asked. The tape is dense
// (keys a tenth of a millisecond apart, four to each key read, the buffer full throughout),
// and it ends while the program waits for a key with no end to wake at, the help screen's.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/live/live_host.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/tape/tape.h"
#include "tests/platform/live/simulated_clock.h"
#include "tests/support/font_fixture.h"

namespace platform {
namespace {

constexpr int told_the_end = 124;
constexpr int slept_for_ever = 125;
constexpr Microseconds ms = 1000;
constexpr Microseconds dense_key_us = 100;
constexpr int dense_keys = 20'000;

class LoadedLiveHost : public live::LiveHost {
  public:
    LoadedLiveHost(Microseconds refresh_us, std::uint32_t seed)
        : LiveHost(refresh_us), state_(seed) {
        // Each look costs up to 40 µs; one in 3000 finds the process stood still for up to
        // 0.3 s.
        clock_.look_cost_us = [this] {
            Microseconds cost_us = random(40);
            if (random(3000) == 0) cost_us += random(300 * ms);
            return cost_us;
        };
        // A sleep lasts until its end, rounded up to the millisecond, and a quarter of them
        // up to 5 ms longer; one in eight comes back at once, as for an event.
        clock_.woken_at_us = [this](Microseconds wake_us) {
            if (random(8) == 0) return clock_.now_us();
            Microseconds woken_us = std::max(clock_.now_us(), (wake_us + ms - 1) / ms * ms);
            if (random(4) == 0) woken_us += random(5 * ms);
            return woken_us;
        };
    }

    void mode_set(VideoMode) override {}
    void sound(int, float) override {}
    void fatal_report(std::string_view) override {}
    void end(int) override {}

    std::optional<Microseconds> ended_at_us;  // the machine time the end was told at
    std::optional<Activity> ended_in;

  private:
    std::uint32_t random(std::uint32_t below) {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 8) % below;
    }
    Microseconds wall_us() const override { return clock_.look(); }
    void wait_for_events(std::optional<Microseconds> wake_us) override {
        // Only a program waiting for a user's key may sleep until one comes: the replay's end
        // is told before.
        if (!wake_us) throw ProgramEnd{slept_for_ever};
        clock_.sleep(wake_us);
        keys_taken();
    }
    bool needs_present() const override { return machine().adapter.memory().any_dirty(); }
    void present() override { machine().adapter.memory().clear_dirty(); }
    void replay_ended() override {
        ended_at_us = machine().now_us;
        ended_in = machine().program->activity();
        throw ProgramEnd{told_the_end};
    }

    std::uint32_t state_;
    mutable testing_support::SimulatedClock clock_;
};

// Editor mode, then keys of every kind it takes, a tenth of a millisecond apart, then Esc
// twice for the help screen, and the stop 0.4 s later.
tape::Tape dense_tape() {
    const KeyString keys[] = {"a",        "\x9f",     {'\0', 77}, {'\0', 80}, {'\0', 82},
                              {'\0', 83}, {'\0', 71}, " ",        {'\0', 59}};
    tape::Tape tape;
    tape.events.push_back({300 * ms, tape::EventKind::key, tape::TapeKey("\r"), 0});
    Microseconds at_us = 400 * ms;
    for (int i = 0; i < dense_keys; ++i, at_us += dense_key_us)
        tape.events.push_back(
            {at_us, tape::EventKind::key, tape::TapeKey(keys[(i * 7 + i / 13) % 9]), 0});
    // The first Esc leaves editor mode, the second ends the growth.
    for (const Microseconds esc_us : {at_us + 100 * ms, at_us + 200 * ms})
        tape.events.push_back({esc_us, tape::EventKind::key, tape::TapeKey("\x1b"), 0});
    tape.end_us = at_us + 600 * ms;
    return tape;
}

TEST(ReplayEnd, ADenseTapeHandsOverAtItsStopOnALoadedComputerThoughTheProgramThenWaitsForAKey) {
    testing_support::TempFolder folder;
    folder.write_file("fonty/kamenic8.fon", testing_support::patterned_font());
    const tape::Tape tape = dense_tape();
    for (const Microseconds refresh_us : {Microseconds{13'333}, live::usual_refresh_us}) {
        for (const std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << "refresh " << refresh_us << " µs, seed " << seed);
            LoadedLiveHost host(refresh_us, seed);
            EXPECT_EQ(run_program({host, noon_cs, folder.path(), KeepTape::no, &tape}),
                      told_the_end);
            ASSERT_TRUE(host.ended_at_us.has_value());
            // At the first service call at or after the stop: a key read later at most.
            EXPECT_GE(*host.ended_at_us, tape.end_us);
            EXPECT_LT(*host.ended_at_us, tape.end_us + key_read_cost_us);
            EXPECT_EQ(host.ended_in, Activity::help);
        }
    }
}

}  // namespace
}  // namespace platform
