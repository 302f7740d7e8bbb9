// A replay steered through the live core, on a simulated wall clock that moves only while the
// host waits: paused, faster, flat out, jumped ahead and to the end, it is the same run as the
// headless runner's replay of the tape at every moment looked at; only the wall time it takes
// changes, as steered.
#include "platform/live/replay_steering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/image/frame_pixels.h"
#include "platform/live/live_host.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/tape/tape.h"
#include "tests/support/font_fixture.h"

namespace platform {
namespace {

using keyboard::PcKey;
using live::Jump;
using live::ReplayCommand;
using live::ReplayStatus;

constexpr Microseconds ms = 1000;
constexpr std::int32_t stopped = 124;

// Growth, speed keys, editor mode, Pauses kept as holds, and the tape ending while the
// pattern grows.
const char* const session_tape =
    "tape 1\n"
    "clock 10:00:00.00\n"
    "at 0.1 key +\n"
    "at 0.15 key +\n"
    "at 0.3 key Enter\n"
    "at 0.35 key a\n"
    "at 0.4 key b\n"
    "at 0.6 hold 0.25\n"
    "at 0.7 key Esc\n"
    "at 1.2 key -\n"
    "at 1.5 hold 0.4\n"
    "at 2.0 key Enter\n"
    "at 2.1 key c\n"
    "at 2.3 key Esc\n"
    "stop 3\n";

// What the run shows and would read at the first service call at or after a moment.
struct Look {
    Microseconds machine_us;
    std::int64_t passes;
    Microseconds held_us;
    std::vector<std::uint8_t> picture_rgb;
    bool operator==(const Look&) const = default;
};

Look look_now() {
    const Machine& m = machine();
    return {m.now_us, program_passes(), m.held_us, frame_rgb(m.adapter)};
}

struct Moment {
    Microseconds at_us;
    std::function<void()> act;
    bool done = false;
};

void act_on_due(std::vector<Moment>& moments) {
    for (Moment& moment : moments) {
        if (moment.done || machine().now_us < moment.at_us) continue;
        moment.done = true;
        moment.act();
    }
}

// The reads a host passes in one go end before the next moment, so that a call meets it.
std::int64_t before_next(const std::vector<Moment>& moments, std::int64_t most) {
    std::optional<Microseconds> next_us;
    for (const Moment& moment : moments)
        if (!moment.done) next_us = std::min(next_us.value_or(moment.at_us), moment.at_us);
    if (!next_us) return most;
    const std::int64_t before =
        std::max<Microseconds>(0, (*next_us - machine().now_us) / key_read_cost_us - 1);
    return most == reads_without_end ? before : std::min(most, before);
}

// The user steers with the keys at moments of machine time, and while the replay stands
// paused (the host would wait for an event that never comes) the next idle act comes after
// idle_us of wall time.
class SteeredHost : public live::LiveHost {
  public:
    SteeredHost() : LiveHost(live::usual_refresh_us) { start_pace(live::usual_refresh_us); }

    void press(PcKey key) {
        take_key(keyboard::key_press(key));
        take_key(keyboard::key_release(key));
        keys_taken();
    }
    using LiveHost::jump_replay_to;
    using LiveHost::replay_status;
    using LiveHost::steer_replay;

    std::int64_t pass_empty_reads(std::int64_t most) override {
        most = before_next(moments, most);
        return most == 0 ? 0 : LiveHost::pass_empty_reads(most);
    }
    void mode_set(VideoMode) override {}
    void sound(int, float ticks) override { sounded_ticks.push_back(ticks); }
    void fatal_report(std::string_view) override {}
    void end(int) override {}

    std::vector<Moment> moments;
    std::vector<std::function<void()>> when_idle;
    static constexpr Microseconds idle_us = 500 * ms;
    // (machine time, wall time) each hundredth of machine time, at the call that passed it.
    std::vector<std::pair<Microseconds, Microseconds>> times;
    std::vector<ReplayStatus> shown;
    std::vector<float> sounded_ticks;
    Microseconds wall_now_us = 0;

  private:
    Microseconds wall_us() const override { return wall_now_us; }
    void wait_for_events(std::optional<Microseconds> wake_us) override {
        if (!wake_us) {
            if (next_idle_ == when_idle.size())
                throw std::logic_error("the host waits for an event that never comes");
            wall_now_us += idle_us;
            when_idle[next_idle_++]();
            return;
        }
        wall_now_us = std::max(wall_now_us, *wake_us);
    }
    bool needs_present() const override { return machine().adapter.memory().any_dirty(); }
    void present() override { machine().adapter.memory().clear_dirty(); }
    void before_pace() override {
        act_on_due(moments);
        const Microseconds machine_us = machine().now_us;
        if (times.empty() || machine_us / (10 * ms) != times.back().first / (10 * ms))
            times.emplace_back(machine_us, wall_now_us);
    }
    void show_replay(const ReplayStatus& status) override { shown.push_back(status); }

    std::size_t next_idle_ = 0;
};

// The wall time the run took from one moment of machine time to another, as sampled.
Microseconds wall_between(const SteeredHost& host, Microseconds from_us, Microseconds to_us) {
    const auto wall_at = [&host](Microseconds machine_us) {
        for (const auto& [at_us, wall_us] : host.times)
            if (at_us >= machine_us) return wall_us;
        return host.times.back().second;
    };
    return wall_at(to_us) - wall_at(from_us);
}

class SteeredReplay : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.write_file("fonty/kamenic8.fon", testing_support::patterned_font());
    }

    void look_at(std::vector<Moment>& moments, const std::vector<Microseconds>& at,
                 std::vector<Look>& looks) {
        for (const Microseconds at_us : at)
            moments.push_back({at_us, [&looks] { looks.push_back(look_now()); }});
    }

    // The tape through the headless runner, looked at at these moments.
    std::vector<Look> headless_looks(const std::string& tape, const std::vector<Microseconds>& at,
                                     Microseconds stop_us) {
        class Watched : public headless::HeadlessHost {
          public:
            using HeadlessHost::HeadlessHost;
            void service_call() override {
                HeadlessHost::service_call();
                act_on_due(moments);
            }
            std::vector<Moment> moments;
        };
        tape::Script script = tape::read_script(tape);
        script.stop_us = stop_us;
        std::ostringstream events;
        Watched runner(script, events);
        std::vector<Look> looks;
        look_at(runner.moments, at, looks);
        EXPECT_EQ(run_program({runner, script.clock_cs, folder.path()}), stopped) << events.str();
        return looks;
    }

    int replay(SteeredHost& host, const tape::Tape& tape) {
        return run_program({host, tape.clock_cs, folder.path(), KeepTape::yes, &tape});
    }

    testing_support::TempFolder folder;
};

// Every way of steering in one replay: x4, a pause, x64 and flat out through a hold, back to
// x1, a jump ahead past a hold, and the jump to the end, where the keyboard is handed over.
TEST_F(SteeredReplay, SteeredEveryWayItIsTheSameRunAsTheHeadlessReplay) {
    const tape::Tape tape = tape::read_tape(session_tape);
    SteeredHost host;
    const auto press = [&host](std::vector<PcKey> keys) {
        return [&host, keys] {
            for (const PcKey key : keys) host.press(key);
        };
    };
    host.moments.push_back({200 * ms, press({PcKey::right, PcKey::right})});
    host.moments.push_back({450 * ms, press({PcKey::space})});
    host.when_idle.push_back(press({PcKey::space}));
    host.moments.push_back(
        {800 * ms, press({PcKey::up, PcKey::up, PcKey::up, PcKey::up, PcKey::right})});
    host.moments.push_back({1300 * ms, press({PcKey::left, PcKey::left, PcKey::left, PcKey::left,
                                              PcKey::left, PcKey::left, PcKey::left})});
    host.moments.push_back({1400 * ms, [&host] { EXPECT_TRUE(host.jump_replay_to(2050 * ms)); }});
    host.moments.push_back({2500 * ms, press({PcKey::end})});
    bool handed_over = false;
    host.moments.push_back({3000 * ms, [&handed_over] { handed_over = !tape_playing(); }});
    host.moments.push_back({3200 * ms, [] { throw ProgramEnd{stopped}; }});
    std::vector<Microseconds> at;
    for (Microseconds us = 50 * ms; us < 3200 * ms; us += 100 * ms) at.push_back(us);
    at.push_back(2050 * ms);  // the jump's end
    at.push_back(450 * ms);   // the pause
    std::sort(at.begin(), at.end());
    std::vector<Look> looks;
    look_at(host.moments, at, looks);

    EXPECT_EQ(replay(host, tape), stopped);
    const std::vector<Look> expected = headless_looks(session_tape, at, 3200 * ms);
    ASSERT_EQ(looks.size(), expected.size());
    for (std::size_t i = 0; i < looks.size(); ++i) {
        EXPECT_EQ(looks[i].machine_us, expected[i].machine_us) << "look " << i;
        EXPECT_EQ(looks[i].passes, expected[i].passes) << "look " << i;
        EXPECT_EQ(looks[i].held_us, expected[i].held_us) << "look " << i;
        EXPECT_TRUE(looks[i].picture_rgb == expected[i].picture_rgb) << "the picture at look " << i;
    }
    EXPECT_TRUE(handed_over) << "the keyboard is the user's at the tape's end";

    // x1, then x4 with the tape's hold standing a quarter as long, the pause standing.
    EXPECT_NEAR(static_cast<double>(wall_between(host, 50 * ms, 200 * ms)), 150e3, 20e3);
    EXPECT_NEAR(static_cast<double>(wall_between(host, 250 * ms, 440 * ms)), 190e3 / 4, 10e3);
    EXPECT_GE(wall_between(host, 440 * ms, 460 * ms), SteeredHost::idle_us);
    EXPECT_NEAR(static_cast<double>(wall_between(host, 500 * ms, 750 * ms)), (250e3 + 250e3) / 4,
                20e3);
    // Flat out and jumping, no wall time at all; the hold at 1.5 s passed in the jump.
    EXPECT_EQ(wall_between(host, 850 * ms, 1290 * ms), 0);
    EXPECT_NEAR(static_cast<double>(wall_between(host, 1310 * ms, 1390 * ms)), 80e3, 20e3);
    EXPECT_EQ(wall_between(host, 1410 * ms, 2040 * ms), 0);
    EXPECT_NEAR(static_cast<double>(wall_between(host, 2350 * ms, 2490 * ms)), 140e3, 20e3);
    EXPECT_EQ(wall_between(host, 2510 * ms, 2990 * ms), 0);

    // The host was shown each state it was steered to.
    const auto shown = [&host](const std::function<bool(const ReplayStatus&)>& test) {
        return std::any_of(host.shown.begin(), host.shown.end(), test);
    };
    EXPECT_TRUE(shown([](const ReplayStatus& s) { return s.speed == 4 && !s.paused; }));
    EXPECT_TRUE(shown([](const ReplayStatus& s) { return s.paused && s.position_us >= 450 * ms; }));
    EXPECT_TRUE(shown([](const ReplayStatus& s) { return s.speed == 64; }));
    EXPECT_TRUE(shown([](const ReplayStatus& s) { return s.speed == live::fastest_speed; }));
    EXPECT_TRUE(shown([](const ReplayStatus& s) {
        return s.jump == Jump::to_moment && s.jump_to_us == 2050 * ms;
    }));
    EXPECT_TRUE(shown([](const ReplayStatus& s) {
        return s.jump == Jump::to_end && s.jump_to_us == 3000 * ms && s.length_us == 3000 * ms;
    }));
    EXPECT_FALSE(host.replay_status());
}

// Esc hands over at once: the rest of the tape is not played, and the next key is the
// program's. Here the tape's Esc that would leave editor mode never comes, and Right, which
// steered the replay, moves the cursor.
TEST_F(SteeredReplay, HandedOverTheRestOfTheTapeIsNotPlayedAndTheKeysAreTheUsers) {
    const tape::Tape tape = tape::read_tape(
        "tape 1\nat 0.3 key Enter\nat 0.35 key a\nat 1.0 key Esc\nat 1.1 key +\nstop 2\n");
    SteeredHost host;
    host.moments.push_back({500 * ms, [&host] { host.press(PcKey::escape); }});
    host.moments.push_back({600 * ms, [&host] {
                                EXPECT_FALSE(tape_playing());
                                host.press(PcKey::right);
                            }});
    std::optional<ProgramSnapshot> later;
    host.moments.push_back({1500 * ms, [&later] {
                                later = machine().program->snapshot();
                                throw ProgramEnd{stopped};
                            }});
    EXPECT_EQ(replay(host, tape), stopped);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->activity, Activity::editor) << "the tape's Esc was not played";
    const tape::Tape kept = machine().tape->until(machine().now_us);
    ASSERT_EQ(kept.events.size(), 3u) << tape::tape_text(kept);
    EXPECT_EQ(kept.events[0].key.string(), tape.events[0].key.string());
    EXPECT_EQ(kept.events[1].key.string(), tape.events[1].key.string());
    EXPECT_EQ(kept.events[2].key.string(), KeyString({'\0', 77}));
    EXPECT_GE(kept.events[2].at_us, 600 * ms) << "the user's key, after the hand-over";
}

// Asked before the run starts, as a command line's moment: the replay starts there at once,
// the picture shown first being the headless replay's at that moment.
TEST_F(SteeredReplay, AJumpAskedBeforeTheRunShowsFirstThePictureOfItsMoment) {
    const tape::Tape tape = tape::read_tape(session_tape);
    SteeredHost host;
    EXPECT_TRUE(host.jump_replay_to(2345 * ms));
    std::vector<Look> looks;
    host.moments.push_back({2345 * ms, [&looks, &host] {
                                looks.push_back(look_now());
                                looks.back().held_us = host.wall_now_us;
                                throw ProgramEnd{stopped};
                            }});
    EXPECT_EQ(replay(host, tape), stopped);
    const std::vector<Look> expected = headless_looks(session_tape, {2345 * ms}, 2400 * ms);
    ASSERT_EQ(looks.size(), 1u);
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_EQ(looks[0].machine_us, expected[0].machine_us);
    EXPECT_EQ(looks[0].passes, expected[0].passes);
    EXPECT_TRUE(looks[0].picture_rgb == expected[0].picture_rgb);
    EXPECT_EQ(looks[0].held_us, 0) << "no wall time passed on the way";
}

// Flat out the tape's tones are not heard; faster, each is heard for its time at that speed.
// (At the start the pattern grows at its fastest, where + sounds the limit's tone.)
TEST_F(SteeredReplay, TonesAreHeardAtTheReplaysSpeedAndNotFlatOut) {
    const tape::Tape tape = tape::read_tape("tape 1\nat 0.1 key +\nat 0.2 key +\nstop 0.5\n");
    std::vector<float> at_tape_pace;
    for (const int steps : {0, 1, 7}) {
        SteeredHost host;
        for (int i = 0; i < steps; ++i) host.steer_replay(ReplayCommand::faster);
        host.moments.push_back({400 * ms, [] { throw ProgramEnd{stopped}; }});
        EXPECT_EQ(replay(host, tape), stopped);
        if (steps == 0) {
            at_tape_pace = host.sounded_ticks;
            ASSERT_EQ(at_tape_pace.size(), 2u);
        } else if (steps == 1) {
            ASSERT_EQ(host.sounded_ticks.size(), 2u);
            EXPECT_FLOAT_EQ(host.sounded_ticks[0], at_tape_pace[0] / 2);
        } else {
            EXPECT_TRUE(host.sounded_ticks.empty());
        }
    }
}

}  // namespace
}  // namespace platform
