// The soak: two days of machine time with keys drawn from a seeded generator, from 22:30 so
// that the clock passes midnight twice. Every hour the speed goes to its fastest and back to
// its slowest, with the tone at each limit and the pace measured at both, keys that mean
// nothing are pressed while the pattern grows, and editor mode is visited with random keys;
// at each midnight editor mode is open while the clock goes back to 0. Throughout, the watch
// checks the cells and the screen and the bar's blink phases; at the end, Esc and a key end
// the run through the help and exit screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

#include "platform/machine.h"
#include "state/program_state.h"
#include "tests/reliability/blink_watch.h"
#include "tests/reliability/key_feed.h"
#include "tests/reliability/program_watch.h"

namespace {

using platform::character_key;
using platform::extended_key;
using platform::KeyString;
using platform::Microseconds;

constexpr int soak_hours = 48;
constexpr Microseconds second_us = platform::microseconds_per_second;
constexpr Microseconds hour_us = 3600 * second_us;
// 22:30 is 8,100,000 hundredths of a second, 540,000 short of a full day. That is the 90 minutes
// in first_midnight_us, so the two constants must change together.
constexpr std::int32_t start_clock_cs = (22 * 60 + 30) * 60 * 100;
constexpr Microseconds first_midnight_us = 90 * 60 * second_us;
// A fixed seed gives the same plan and the same keys on every run with the same standard library,
// so a failure can be repeated.
constexpr std::uint32_t seed = 20261222;
constexpr long watch_interval_calls = 4096;
// A press moves the delay by 10, so 50 presses cross the range from 500 to 0 and the 51st meets
// the limit and sounds the tone once.
constexpr int presses_past_the_limit = 51;
constexpr std::int16_t slowest = 500;
constexpr std::int16_t fastest = 0;
constexpr Microseconds pass_at_fastest_us = 400;
// 400 + 15 * 500 makes 7900 us for a pass at the slowest speed.
constexpr Microseconds pass_at_slowest_us = 400 + 15 * slowest;
constexpr int editor_keys_per_visit = 25;
constexpr Microseconds first_editor_key_after_us = 100'000;
constexpr Microseconds shortest_editor_key_gap_us = 50'000;
constexpr Microseconds longest_editor_key_gap_us = 550'000;
constexpr int quiet_keys_per_hour = 20;
constexpr Microseconds quiet_key_gap_us = 5 * 60 * second_us;

const KeyString enter = character_key(platform::code::enter);
const KeyString esc = character_key(platform::code::esc);

// Keys that the growing pattern takes and ignores.
KeyString quiet_key(std::mt19937& random) {
    static const std::vector<KeyString> keys = {"a",
                                                "Z",
                                                "7",
                                                " ",
                                                "/",
                                                character_key(platform::code::tab),
                                                character_key(platform::code::backspace),
                                                extended_key(platform::scan::up),
                                                extended_key(platform::scan::page_down),
                                                extended_key(platform::scan::insert),
                                                extended_key(platform::scan::f10),
                                                character_key(200)};
    return keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)];
}

// Any key but the two that leave editor mode.
KeyString editor_key(std::mt19937& random) {
    static const std::vector<KeyString> named = {
        extended_key(platform::scan::up),        extended_key(platform::scan::down),
        extended_key(platform::scan::left),      extended_key(platform::scan::right),
        extended_key(platform::scan::page_up),   extended_key(platform::scan::page_down),
        extended_key(platform::scan::home),      extended_key(platform::scan::end),
        extended_key(platform::scan::insert),    extended_key(platform::scan::del),
        extended_key(platform::scan::f1),        extended_key(platform::scan::f10),
        extended_key(platform::scan::shift_tab), character_key(platform::code::backspace)};
    // Four keys in ten come from the named list. The rest are codes from 1 to 255, drawn again
    // whenever Enter or Esc comes up, since either would end the visit early.
    if (std::bernoulli_distribution(0.4)(random))
        return named[std::uniform_int_distribution<std::size_t>(0, named.size() - 1)(random)];
    for (;;) {
        const int code = std::uniform_int_distribution<int>(1, 255)(random);
        if (code != platform::code::enter && code != platform::code::esc)
            return character_key(static_cast<unsigned char>(code));
    }
}

// Plans the whole run in advance as a list of timed steps, then carries them out from the service
// call hook as machine time reaches them. Keys go in by two ways: put pushes one straight into the
// buffer, and press queues a burst in feed_. The hook and the steps hold the object's address, so
// a Soak must stay where it was made.
class Soak {
  public:
    Soak() : random_(seed) {
        run_.clock_cs = start_clock_cs;
        run_.check_interval = watch_interval_calls;
        run_.on_service_call = [this] { on_service_call(); };
        plan();
    }

    // The closing keys are due at exactly 48 hours. The extra minute lets the program end by
    // itself with status 0 before the run is stopped from outside.
    int run() { return run_.run(soak_hours * hour_us + 60 * second_us); }
    reliability::WatchedRun& watched() { return run_; }
    const reliability::BlinkWatch& blink() const { return blink_; }
    const std::vector<std::string>& problems() const { return problems_; }
    int pace_checks() const { return pace_checks_; }

  private:
    void at(Microseconds t_us, std::function<void()> act) {
        steps_.push_back({t_us, std::move(act)});
    }

    // Keys fed to the growing pattern as fast as it takes them, never more than the buffer
    // holds.
    void press(const KeyString& key, int times) { feed_.add(key, times); }

    // The result of push is ignored, so a key put into a full buffer would be lost without notice.
    // Bursts go through press instead.
    void put(const KeyString& key) { platform::machine().keys.push(key); }

    void expect_state(std::int16_t delay, state::Activity activity, const char* when) {
        const state::ProgramState& s = state::program_state();
        if (s.delay_count != delay || s.activity != activity)
            problems_.push_back(std::string(when) + ": delay " + std::to_string(s.delay_count) +
                                ", activity " + std::to_string(static_cast<int>(s.activity)));
    }

    // Passes over a window of machine time at a steady delay: one pass per key read and
    // delay loop.
    void measure_pace(Microseconds from_us, Microseconds window_us, Microseconds pass_us) {
        // Both steps run long after this function has returned, and the second reads what the
        // first wrote, so they share ownership of the start values.
        auto start = std::make_shared<std::pair<Microseconds, std::int64_t>>();
        at(from_us, [start] {
            *start = {platform::machine().now_us, state::program_state().passes};
        });
        at(from_us + window_us, [this, start, pass_us] {
            // Steps run at the first service call at or after their time, so the time that really
            // passed is used rather than window_us.
            const Microseconds elapsed_us = platform::machine().now_us - start->first;
            const std::int64_t passes = state::program_state().passes - start->second;
            const double expected = static_cast<double>(elapsed_us) / static_cast<double>(pass_us);
            ++pace_checks_;
            // A window may begin and end in the middle of a pass, hence the tolerance of one. Ten
            // seconds at 7900 us expects about 1265.8 passes, so 1265 and 1266 are both accepted.
            if (std::abs(static_cast<double>(passes) - expected) > 1.0)
                problems_.push_back(std::to_string(passes) + " passes in " +
                                    std::to_string(elapsed_us) + " us, not " +
                                    std::to_string(expected));
        });
    }

    void editor_visit(Microseconds from_us, Microseconds leave_us) {
        at(from_us, [this] { put(enter); });
        Microseconds t_us = from_us + first_editor_key_after_us;
        for (int i = 0; i < editor_keys_per_visit; ++i) {
            t_us += std::uniform_int_distribution<Microseconds>(shortest_editor_key_gap_us,
                                                                longest_editor_key_gap_us)(random_);
            // With the present constants the last key comes at most 0.1 + 25 * 0.55 = 13.85 s into
            // a visit of 20 s. The check keeps keys from landing after the leaving key if those
            // numbers change.
            if (t_us >= leave_us) break;
            const KeyString key = editor_key(random_);
            // The key is drawn while planning and captured by value, so what is typed doesn't
            // depend on how the run goes.
            at(t_us, [this, key] { put(key); });
        }
        const KeyString leave = std::bernoulli_distribution(0.5)(random_) ? esc : enter;
        at(leave_us, [this, leave] { put(leave); });
    }

    void plan() {
        // The delay starts at 0, and these 50 presses bring it to exactly 500 without meeting the
        // limit. Hour 0 then begins like the others, and no extra tone is sounded.
        at(second_us, [this] { press("-", slowest / 10); });
        for (int hour = 0; hour < soak_hours; ++hour) {
            const Microseconds base = hour * hour_us + 60 * second_us;
            // The timetable of the hour leaves room for each burst to be used up before the pace
            // is measured, and puts no key inside either measuring window.
            at(base, [this] { press("+", presses_past_the_limit); });
            measure_pace(base + 10 * second_us, second_us, pass_at_fastest_us);
            // These keys are drawn when the step runs, from the same generator that made the plan.
            // A second later the delay must still be 0 and the pattern growing.
            at(base + 12 * second_us, [this] {
                for (int i = 0; i < quiet_keys_per_hour; ++i) press(quiet_key(random_), 1);
            });
            at(base + 13 * second_us,
               [this] { expect_state(fastest, state::Activity::growing, "after quiet keys"); });
            at(base + 14 * second_us, [this] { press("-", presses_past_the_limit); });
            measure_pace(base + 20 * second_us, 10 * second_us, pass_at_slowest_us);
            editor_visit(base + 40 * second_us, base + 60 * second_us);
            at(base + 70 * second_us,
               [this] { expect_state(slowest, state::Activity::growing, "after editor mode"); });
            // One key every five minutes, from 6 to 56 minutes into each hour, which makes 11
            // keys.
            for (Microseconds t = base + quiet_key_gap_us; t < (hour + 1) * hour_us;
                 t += quiet_key_gap_us) {
                const KeyString key = quiet_key(random_);
                at(t, [this, key] { put(key); });
            }
        }
        // No key near midnight, so that the phase the clock goes back in is judged.
        for (Microseconds midnight = first_midnight_us; midnight < soak_hours * hour_us;
             midnight += 24 * hour_us) {
            at(midnight - second_us, [this] { put(enter); });
            at(midnight + 700'000, [this] { put("M"); });
            at(midnight + 1'500'000, [this] { put(esc); });
        }
        // Both keys go in at the same service call: Esc leads to the help and exit screen, and the
        // space waits in the buffer to end it.
        at(soak_hours * hour_us, [this] {
            put(esc);
            put(" ");
        });
        // Steps were added by subject, not by time, but on_service_call only walks forward through
        // the list, so it must be in order. The stable sort keeps steps due at the same time in
        // the order they were planned.
        std::stable_sort(steps_.begin(), steps_.end(),
                         [](const Step& a, const Step& b) { return a.at_us < b.at_us; });
    }

    void on_service_call() {
        // blink_ is called before any key goes in and again by keys_put once they are in. Feeding
        // comes after the due steps, so a burst queued by a step starts at this same call.
        blink_.on_service_call();
        const Microseconds now = platform::machine().now_us;
        while (next_step_ < steps_.size() && steps_[next_step_].at_us <= now)
            steps_[next_step_++].act();
        feed_.on_service_call();
        blink_.keys_put();
    }

    struct Step {
        Microseconds at_us;
        std::function<void()> act;
    };

    std::mt19937 random_;
    reliability::WatchedRun run_;
    reliability::BlinkWatch blink_;
    std::vector<Step> steps_;
    std::size_t next_step_ = 0;
    reliability::KeyFeed feed_;
    std::vector<std::string> problems_;
    int pace_checks_ = 0;
};

TEST(Soak, TwoDaysOfRandomKeysKeepTheBlinkThePaceAndTheScreenRight) {
    // Fetched before the soak is made, because the first request for the page is a run of its own.
    const std::vector<std::uint8_t>& help_page = reliability::reference_help_page();

    Soak soak;
    const auto started = std::chrono::steady_clock::now();
    const int status = soak.run();
    const std::chrono::duration<double> real_s = std::chrono::steady_clock::now() - started;
    const double virtual_h = static_cast<double>(platform::machine().now_us) / hour_us;
    std::cout << "soak: " << virtual_h << " hours of machine time, "
              << state::program_state().passes << " passes, in " << real_s.count()
              << " s of real time; " << soak.blink().phases_judged() << " blink phases judged, "
              << soak.blink().midnight_phases_judged() << " of them across midnight\n";
    ::testing::Test::RecordProperty("machine_hours", std::to_string(virtual_h));
    ::testing::Test::RecordProperty("real_seconds", std::to_string(real_s.count()));

    EXPECT_EQ(status, 0);
    EXPECT_GE(virtual_h, soak_hours);
    EXPECT_EQ(soak.watched().problems(help_page), std::vector<std::string>{});
    EXPECT_EQ(soak.problems(), std::vector<std::string>{});
    // Two windows an hour make 96. Without this count, a measurement that never took place would
    // pass as one with no problem.
    EXPECT_EQ(soak.pace_checks(), 2 * soak_hours);
    EXPECT_EQ(soak.blink().problems(), std::vector<std::string>{});
    // Each editor visit blinks a few dozen phases between keys; both midnights fall in one.
    EXPECT_GT(soak.blink().phases_judged(), 20 * soak_hours);
    EXPECT_GE(soak.blink().midnight_phases_judged(), soak_hours / 24);
    // The tone at each limit, once an hour each, and no other.
    const auto& tones = soak.watched().host.tones;
    // One tone from the 51st press at each limit in each of 48 hours makes 96. A key that sounded
    // a tone of its own would show up here.
    EXPECT_EQ(tones.size(), static_cast<std::size_t>(2 * soak_hours));
    for (const testing_support::ToneRecord& tone : tones) {
        EXPECT_EQ(tone.frequency_hz, 37);
        EXPECT_EQ(tone.duration_ticks, 1.0f);
    }
}

}  // namespace
