/*
 * Runs the program for a test and lets the test act while it runs. The observer stands between
 * program and host: it forwards calls to the host, and after each service call lets
 * at_service_call push keys, take looks and fire pending actions. Keys, conditions and looks are
 * therefore registered before run. The free functions supply ready-made actions and conditions for
 * once_when.
 */
#include "tests/support/program_run.h"

#include <cmath>

#include "help/help_screen.h"
#include "platform/image/frame_pixels.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "state/program_state.h"

namespace testing_support {
namespace {

constexpr int prompt_row = static_cast<int>(help::help_line_count) + 1;
constexpr int fatal_prompt_row = 2;

}  // namespace

ProgramRun::ProgramRun() : observer_(*this, host) {}

// The parameter hides the member of the same name, so the observer forwards to the caller's host.
ProgramRun::ProgramRun(platform::Host& host) : observer_(*this, host) {}

void ProgramRun::key_after_pass(std::int64_t pass, const platform::KeyString& key) {
    keys_after_pass_.emplace(pass, key);
}

void ProgramRun::key_at(double seconds, const platform::KeyString& key) {
    const auto at_us = static_cast<platform::Microseconds>(
        std::llround(seconds * static_cast<double>(platform::microseconds_per_second)));
    // Fires at the first service call at or past the time, which may be later than the moment
    // asked for.
    once_when([at_us] { return platform::machine().now_us >= at_us; }, put_key(key));
}

void ProgramRun::end_after_pass(std::int64_t pass) {
    key_after_pass(pass, platform::character_key(platform::code::esc));
    key_after_pass(pass, " ");
}

void ProgramRun::once_when(std::function<bool()> condition, std::function<void()> action) {
    pending_.push_back({std::move(condition), std::move(action)});
}

void ProgramRun::watch_each_service_call(std::function<void()> look) {
    looks_.push_back(std::move(look));
}

void ProgramRun::Observer::service_call() {
    // The host goes first, so the looks and conditions see whatever it changed; if it throws, they
    // are skipped for this call.
    host_.service_call();
    run_.at_service_call();
}

void ProgramRun::Observer::fatal_report(std::string_view message) {
    run_.fatal_messages_.emplace_back(message);
    host_.fatal_report(message);
}

void ProgramRun::Observer::end(int status) {
    const platform::VgaAdapter& adapter = platform::machine().adapter;
    const state::ProgramState& s = state::program_state();
    // Recorded before the host is told, while the screen and state are still those of the ending
    // program.
    run_.run_end_ = RunEnd{status, s.activity, adapter.mode(), s.failure_route.handling,
                           platform::frame_rgb(adapter)};
    host_.end(status);
}

void ProgramRun::at_service_call() {
    const state::ProgramState& s = state::program_state();
    platform::Machine& m = platform::machine();
    // Restarts at 0 whenever the clock has moved, so a long run that makes progress doesn't trip
    // the limit.
    calls_at_this_moment_ = m.now_us == last_call_us_ ? calls_at_this_moment_ + 1 : 0;
    last_call_us_ = m.now_us;
    if (calls_at_this_moment_ > most_calls_at_one_moment) {
        hung_ = true;
        throw platform::ProgramEnd{hung_status};
    }
    // Catches up one pass at a time, since several may go by between calls. With 2 seen and 4
    // done, keys for pass 3 are pushed before those for pass 4, and both passes record the present
    // delay and time.
    for (; passes_seen_ < s.passes; ++passes_seen_) {
        if (record_passes) {
            delay_after_pass.push_back(s.delay_count);
            time_after_pass.push_back(m.now_us);
        }
        const auto [first, last] = keys_after_pass_.equal_range(passes_seen_ + 1);
        for (auto it = first; it != last; ++it) m.keys.push(it->second);
    }
    if (!help_began_us && s.activity == state::Activity::help) help_began_us = m.now_us;
    for (const auto& look : looks_) look();
    if (on_service_call) on_service_call();
    for (Pending& p : pending_) {
        if (p.done || !p.condition()) continue;
        // Marked done before the action runs, because an action such as raise_failure throws and
        // would otherwise fire again at the next service call.
        p.done = true;
        p.action();
    }
}

int ProgramRun::run(platform::Microseconds stop_at_us) {
    if (font_file) folder.write_file("fonty/kamenic8.fon", font);
    host.stop_at_us = stop_at_us;
    return platform::run_program({observer_, clock_cs, folder.path()});
}

std::function<void()> raise_failure(platform::FailureNumber number) {
    return [number] { throw platform::Failure(number); };
}

std::function<void()> put_key(const platform::KeyString& key) {
    // The key is captured by copy, since the action runs long after the caller's reference may
    // have gone.
    return [key] { platform::machine().keys.push(key); };
}

// The column must be exactly one past the prompt's length, so this holds only once the whole
// prompt is written and the cursor rests behind it.
bool in_help_wait() {
    const platform::Machine& m = platform::machine();
    return state::program_state().activity == state::Activity::help &&
           m.adapter.mode() == platform::VideoMode::ega_640x350 && m.text.row == prompt_row &&
           m.text.column == static_cast<int>(help::help_prompt.size()) + 1;
}

bool in_fatal_report_wait(const TestHost& host) {
    const platform::Machine& m = platform::machine();
    // A recorded message alone isn't enough: the cursor must also have moved past column 1 of the
    // prompt row.
    return !host.fatal_messages.empty() && m.text.row == fatal_prompt_row && m.text.column > 1;
}

}  // namespace testing_support
