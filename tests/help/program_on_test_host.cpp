/*
 * Runs the program with a hook on the host's service calls. Tests queue condition and action pairs
 * before run(); each service call then looks through the queue and carries out those whose
 * condition has come true. The two wait predicates serve as such conditions and recognise a screen
 * by where its text cursor stands.
 */
#include "tests/help/program_on_test_host.h"

#include "help/help_screen.h"
#include "platform/program.h"
#include "state/program_state.h"

namespace testing_support {
namespace {

constexpr int prompt_row = static_cast<int>(help::help_line_count) + 1;
constexpr int fatal_prompt_row = 2;

}  // namespace

void ProgramOnTestHost::put_font_file() {
    folder.write_file("fonty/kamenic8.fon", patterned_font());
}

void ProgramOnTestHost::once_when(std::function<bool()> condition, std::function<void()> action) {
    pending_.push_back({std::move(condition), std::move(action)});
}

std::function<void()> raise_failure(platform::FailureNumber number) {
    return [number] { throw platform::Failure(number); };
}

std::function<void()> put_key(const platform::KeyString& key) {
    return [key] { platform::machine().keys.push(key); };
}

void ProgramOnTestHost::on_service_call() {
    if (!help_began_us && state::program_state().activity == state::Activity::help)
        help_began_us = platform::machine().now_us;
    for (Pending& p : pending_) {
        if (p.done || !p.condition()) continue;
        // Set before the action, because an action from raise_failure throws out of this loop and
        // must not fire again at the next call.
        p.done = true;
        p.action();
    }
}

int ProgramOnTestHost::run() {
    host.on_service_call = [this] { on_service_call(); };
    return platform::run_program({host, platform::noon_cs, folder.path()});
}

bool in_help_wait() {
    const platform::Machine& m = platform::machine();
    // Rows and columns count from 1. The 18-byte prompt leaves the cursor in column 19, so a
    // cursor still in column 1 of the row does not count as waiting.
    return state::program_state().activity == state::Activity::help &&
           m.adapter.mode() == platform::VideoMode::ega_640x350 && m.text.row == prompt_row &&
           m.text.column == static_cast<int>(help::help_prompt.size()) + 1;
}

bool in_fatal_report_wait(const TestHost& host) {
    const platform::Machine& m = platform::machine();
    return !host.fatal_messages.empty() && m.text.row == fatal_prompt_row && m.text.column > 1;
}

}  // namespace testing_support
