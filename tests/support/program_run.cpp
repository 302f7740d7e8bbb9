#include "tests/support/program_run.h"

#include "help/help_screen.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "state/program_state.h"

namespace testing_support {
namespace {

constexpr int prompt_row = static_cast<int>(help::help_line_count) + 1;
constexpr int fatal_prompt_row = 2;

}  // namespace

void ProgramRun::key_after_pass(std::int64_t pass, const platform::KeyString& key) {
    keys_after_pass_.emplace(pass, key);
}

void ProgramRun::end_after_pass(std::int64_t pass) {
    key_after_pass(pass, platform::character_key(platform::code::esc));
    key_after_pass(pass, " ");
}

void ProgramRun::once_when(std::function<bool()> condition, std::function<void()> action) {
    pending_.push_back({std::move(condition), std::move(action)});
}

void ProgramRun::on_service_call() {
    const state::ProgramState& s = state::program_state();
    platform::Machine& m = platform::machine();
    for (; passes_seen_ < s.passes; ++passes_seen_) {
        delay_after_pass.push_back(s.delay_count);
        time_after_pass.push_back(m.now_us);
        const auto [first, last] = keys_after_pass_.equal_range(passes_seen_ + 1);
        for (auto it = first; it != last; ++it) m.keys.push(it->second);
    }
    if (!help_began_us && s.activity == state::Activity::help) help_began_us = m.now_us;
    for (Pending& p : pending_) {
        if (p.done || !p.condition()) continue;
        p.done = true;
        p.action();
    }
}

int ProgramRun::run(platform::Microseconds stop_at_us) {
    if (font_file) folder.write_file("fonty/kamenic8.fon", patterned_font());
    host.stop_at_us = stop_at_us;
    host.on_service_call = [this] { on_service_call(); };
    return platform::run_program({host, platform::noon_cs, folder.path()});
}

std::function<void()> raise_failure(platform::FailureNumber number) {
    return [number] { throw platform::Failure(number); };
}

std::function<void()> put_key(const platform::KeyString& key) {
    return [key] { platform::machine().keys.push(key); };
}

bool in_help_wait() {
    const platform::Machine& m = platform::machine();
    return state::program_state().activity == state::Activity::help &&
           m.adapter.mode() == platform::VideoMode::ega_640x350 && m.text.row == prompt_row &&
           m.text.column == static_cast<int>(help::help_prompt.size()) + 1;
}

bool in_fatal_report_wait(const TestHost& host) {
    const platform::Machine& m = platform::machine();
    return !host.fatal_messages.empty() && m.text.row == fatal_prompt_row && m.text.column > 1;
}

}  // namespace testing_support
