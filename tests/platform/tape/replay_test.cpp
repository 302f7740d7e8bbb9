// A run whose keys and Pause holds come at any service call, and while the host passes a key
// wait in one go, as a live host's do, is kept as a tape; the headless runner's replay of that
// tape and the tape player's are the same run, at every moment looked at.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/headless/json_output.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/tape/tape.h"
#include "tests/support/font_fixture.h"

namespace {

using namespace platform;

constexpr Microseconds ms = 1000;
constexpr Microseconds look_every_us = 20 * ms;

// What the run shows and holds at the first service call at or after each look's time: the
// beginning of the state dump (growth steps, activity, delay, cursor), a digest of the whole
// dump and of the picture, and apart from them the machine time of that call. A live host
// passes some key waits in one go, so its calls there come later than a replay's; the state is
// the same through a wait, which only reads keys. Besides, the machine time of each call at
// which a change of the picture or a tone is first seen: nothing is drawn during a wait, so
// those are the same calls in every run that is the same run.
class Looks {
  public:
    void look() {
        DisplayMemory& memory = machine().adapter.memory();
        if (memory.any_dirty()) {
            changes.push_back(machine().now_us);
            memory.clear_dirty();
        }
        if (machine().now_us < next_us_) return;
        std::string dump = headless::state_dump_json();
        const std::size_t passes_at = dump.find("\"passes\"");
        const std::string dump_time = dump.substr(0, passes_at);
        dump.erase(0, passes_at);
        const std::size_t digest = std::hash<std::string>{}(dump) ^ picture_digest();
        // A look for each moment come since, all at this call.
        for (; next_us_ <= machine().now_us; next_us_ += look_every_us) {
            times.push_back(dump_time);
            seen.push_back(dump.substr(0, dump.find(", \"cells\"")) + " " + std::to_string(digest));
        }
    }
    std::vector<std::string> seen;
    std::vector<std::string> times;
    std::vector<Microseconds> changes;

  private:
    // The planes' bytes of the mode's lines, the palette and the mode.
    static std::size_t picture_digest() {
        const VgaAdapter& adapter = machine().adapter;
        std::string bytes;
        for (int offset = 0; offset < bytes_per_line * adapter.height(); ++offset) {
            const PlaneBytes& planes =
                adapter.memory().planes_at(static_cast<std::uint16_t>(offset));
            bytes.append(planes.begin(), planes.end());
        }
        for (int colour = 0; colour < colour_count; ++colour) {
            const Rgb rgb = adapter.palette().rgb(colour);
            bytes += {static_cast<char>(rgb.r), static_cast<char>(rgb.g), static_cast<char>(rgb.b)};
        }
        return std::hash<std::string>{}(bytes) ^ static_cast<std::size_t>(adapter.height());
    }

    Microseconds next_us_ = 0;
};

// The first change seen at another moment, or none.
std::string first_difference(const std::vector<Microseconds>& a,
                             const std::vector<Microseconds>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "change " + std::to_string(i) + " at " + std::to_string(a[i]) + " against " +
                   std::to_string(b[i]);
    if (a.size() != b.size())
        return std::to_string(a.size()) + " changes against " + std::to_string(b.size());
    return "";
}

// The first look that differs, or none.
std::string first_difference(const Looks& a, const Looks& b) {
    for (std::size_t i = 0; i < std::min(a.seen.size(), b.seen.size()); ++i)
        if (a.seen[i] != b.seen[i])
            return a.times[i] + a.seen[i] + "\n  against " + b.times[i] + b.seen[i];
    if (a.seen.size() != b.seen.size())
        return std::to_string(a.seen.size()) + " looks against " + std::to_string(b.seen.size());
    return "";
}

// Hands every call on to the host the run is on, looking first.
class LookingHost : public Host {
  public:
    LookingHost(Host& host, Looks& looks) : host_(host), looks_(looks) {}
    void service_call() override {
        looks_.look();
        host_.service_call();
    }
    void mode_set(VideoMode mode) override { host_.mode_set(mode); }
    void tone(int frequency_hz, float duration_ticks) override {
        looks_.changes.push_back(-machine().now_us);
        host_.tone(frequency_hz, duration_ticks);
    }
    void fatal_report(std::string_view message) override { host_.fatal_report(message); }
    std::int64_t pass_empty_reads(std::int64_t most) override {
        looks_.look();
        return host_.pass_empty_reads(most);
    }
    void end(int status) override { host_.end(status); }
    void tape_held(Microseconds held_us) override { host_.tape_held(held_us); }

  private:
    Host& host_;
    Looks& looks_;
};

enum class Comes { any_time, at_calls };

struct Input {
    Microseconds at_us;
    KeyString key;             // or a hold:
    Microseconds held_us = 0;  // the wall time it lasted
    Comes comes = Comes::any_time;
};

// Keys and holds of a session that grows, speeds up and down, types in editor mode (a Czech
// letter too), holds while the bar blinks and while the pattern grows, and ends on the help
// screen.
const std::vector<Input> session = {
    {50 * ms, "+"},
    {100 * ms, "-"},
    {120 * ms, "-"},
    {300 * ms, "\r"},
    {350 * ms, "a"},
    {400 * ms, "\x9f"},
    {450 * ms, {'\0', 77}},
    {500 * ms, {'\0', 82}},
    {550 * ms, {'\0', 80}},
    {600 * ms, {'\0', 83}},
    {620 * ms, {'\0', 59}},
    {700 * ms, {}, 370 * ms},
    {760 * ms, {}, 11 * ms, Comes::at_calls},
    {810 * ms, {}, 91 * ms},
    {860 * ms, {}, 33 * ms, Comes::at_calls},
    {905 * ms, {}, 53 * ms},
    {950 * ms, {}, 7 * ms, Comes::at_calls},
    {1000 * ms, {}, 120 * ms},
    {1050 * ms, {}, 64 * ms, Comes::at_calls},
    {1100 * ms, {}, 29 * ms, Comes::at_calls},
    {1200 * ms, "\x1b"},
    {1300 * ms, {}, 200 * ms},
    {1350 * ms, "+"},
    {1500 * ms, "\x1b"},
    {1800 * ms, " "},
};

// As a live host: input reaches the machine at a service call picked at random after its
// moment (often one in the middle of the calls at one machine time), a Pause's hold only at the
// first call of a machine time that a run making every read makes first; and while the program
// waits for a key the host passes a random number of the reads (none half the time, and then the
// calls of one machine time that read the clock and a key both come), the next input coming at
// the end of them when it is due during them (a hold at the first call after them), unless it
// comes only at service calls.
class LiveLikeHost : public Host {
  public:
    explicit LiveLikeHost(std::uint32_t seed) : state_(seed) {}
    void service_call() override {
        const bool first_of_its_time = machine().now_us != last_call_us_;
        last_call_us_ = machine().now_us;
        if (random() % 8 == 0 || (hold_waiting_ && first_of_its_time)) deliver(first_of_its_time);
        if (machine().now_us >= stop_us) throw ProgramEnd{124};
    }
    std::int64_t pass_empty_reads(std::int64_t most) override {
        // Half the time none, as when the wall clock has not moved on.
        const std::int64_t room = random() % 2 ? 0 : most == reads_without_end ? 5000 : most;
        std::int64_t reads = static_cast<std::int64_t>(random() % (room + 1));
        if (next_ < session.size() && session[next_].comes == Comes::any_time) {
            const Microseconds until_us = session[next_].at_us - machine().now_us;
            const std::int64_t before_input =
                std::max<Microseconds>(0, until_us) / key_read_cost_us;
            if (before_input <= reads) {
                reads = before_input;
                if (reads > 0) ++came_during_waits;
                if (session[next_].key.empty())
                    hold_waiting_ = true;
                else
                    machine().keys.push(session[next_++].key);
            }
        }
        // The read after them is no first call of its time, as in a run that makes them.
        if (reads > 0) last_call_us_ = machine().now_us + reads * key_read_cost_us;
        return reads;
    }
    void mode_set(VideoMode) override {}
    void tone(int, float) override {}
    void fatal_report(std::string_view) override {}
    void end(int status) override { end_status = status; }

    Microseconds stop_us = 10 * microseconds_per_second;
    int end_status = -1;
    int came_during_waits = 0;

  private:
    std::uint32_t random() {
        state_ = state_ * 1103515245u + 12345u;
        return state_ >> 16;
    }
    void deliver(bool first_of_its_time) {
        for (; next_ < session.size() && session[next_].at_us <= machine().now_us; ++next_) {
            const Input& input = session[next_];
            hold_waiting_ = input.key.empty() && !first_of_its_time;
            if (hold_waiting_) return;
            if (input.key.empty())
                hold_machine(input.held_us);
            else
                machine().keys.push(input.key);
        }
    }

    std::uint32_t state_;
    std::size_t next_ = 0;
    Microseconds last_call_us_ = -1;
    bool hold_waiting_ = false;  // the next input is a hold, come at a later call of its time
};

// A host that only lets the tape play, counting its holds, and passes every key wait it may
// in one go, as a live host that sleeps through them.
class PlainHost : public Host {
  public:
    void service_call() override {
        if (machine().now_us >= 10 * microseconds_per_second) throw ProgramEnd{124};
    }
    std::int64_t pass_empty_reads(std::int64_t most) override {
        return most == reads_without_end ? 5000 : most;
    }
    void mode_set(VideoMode) override {}
    void tone(int, float) override {}
    void fatal_report(std::string_view) override {}
    void end(int status) override { end_status = status; }
    void tape_held(Microseconds held_us) override { held.push_back(held_us); }
    int end_status = -1;
    std::vector<Microseconds> held;
};

class Replay : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.write_file("fonty/kamenic8.fon", testing_support::patterned_font());
    }
    int run(Host& host, Looks& looks, KeepTape keep, const tape::Tape* replay = nullptr) {
        LookingHost looking(host, looks);
        return run_program({looking, noon_cs, folder.path(), keep, replay});
    }
    void replay_with(std::uint32_t seed) {
        LiveLikeHost live(seed);
        Looks live_looks;
        ASSERT_EQ(run(live, live_looks, KeepTape::yes), 0);
        EXPECT_EQ(live.end_status, 0);
        EXPECT_GT(live.came_during_waits, 0);

        const tape::Tape kept = machine().tape->until(machine().now_us);
        ASSERT_EQ(kept.events.size(), session.size());
        const std::string text = tape::tape_text(kept);

        std::ostringstream events;
        headless::HeadlessHost headless(tape::read_script(text), events);
        Looks headless_looks;
        EXPECT_EQ(run(headless, headless_looks, KeepTape::no), 0) << events.str();
        EXPECT_EQ(first_difference(headless_looks, live_looks), "");
        EXPECT_EQ(first_difference(headless_looks.changes, live_looks.changes), "");

        const tape::Tape read = tape::read_tape(text);
        PlainHost played;
        Looks played_looks;
        EXPECT_EQ(run(played, played_looks, KeepTape::yes, &read), 0);
        EXPECT_EQ(first_difference(played_looks, live_looks), "");
        EXPECT_EQ(first_difference(played_looks.changes, live_looks.changes), "");
        std::vector<Microseconds> holds;
        for (const Input& input : session)
            if (input.key.empty()) holds.push_back(input.held_us);
        EXPECT_EQ(played.held, holds);
        // The replay kept as a tape is the tape played.
        EXPECT_EQ(tape::tape_text(machine().tape->until(machine().now_us)), text);
    }

    testing_support::TempFolder folder;
};

// Each seed gives input at other calls and waits passed otherwise.
TEST_F(Replay, ATapeKeptOfALiveRunReplaysAsTheSameRunHeadlessAndThroughThePlayer) {
    for (const std::uint32_t seed : {1u, 7u, 23u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        replay_with(seed);
    }
}

}  // namespace
