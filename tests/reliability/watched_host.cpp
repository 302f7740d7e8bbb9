/*
 * Runs the whole program on a headless host with a watch looking on at its service calls, and
 * judges afterwards how the run ended. run_watched hands the host to platform::run_program;
 * meanwhile the overrides note messages, a stalled clock and the final state before passing the
 * call to HeadlessHost. end_problems then reads those notes, so it has to come after the run. The
 * picture it compares with can come from a separate run by help_page_picture, which
 * reference_help_page makes once and keeps.
 */
#include "tests/reliability/watched_host.h"

#include <sstream>

#include "platform/image/frame_pixels.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/program_end.h"
#include "tests/support/font_fixture.h"

namespace reliability {

using platform::headless::HeadlessHost;
using platform::headless::Script;

WatchedHost::WatchedHost(Script script, std::ostream& events, ProgramWatch& watch,
                         std::filesystem::path working_folder)
    : HeadlessHost(std::move(script), events),
      watch_(watch),
      working_folder_(std::move(working_folder)) {}

void WatchedHost::service_call() {
    platform::Machine& m = platform::machine();
    // The first call at a new time counts as 0 and the second as 1, so the throw below comes at
    // the 1,000,002nd call within one unchanged microsecond.
    calls_at_this_moment_ = m.now_us == last_call_us_ ? calls_at_this_moment_ + 1 : 0;
    last_call_us_ = m.now_us;
    if (calls_at_this_moment_ > most_calls_at_one_moment) {
        // Set before the throw, which skips the watch, the hook and the base class; end_problems
        // relies on this flag.
        hung_ = true;
        throw platform::ProgramEnd{hung_status};
    }
    watch_.on_service_call();
    if (on_service_call) on_service_call();
    HeadlessHost::service_call();
}

void WatchedHost::fatal_report(std::string_view message) {
    fatal_messages_.emplace_back(message);
    HeadlessHost::fatal_report(message);
}

void WatchedHost::end(int status) {
    const platform::VgaAdapter& adapter = platform::machine().adapter;
    const state::ProgramState& s = state::program_state();
    // The record is taken before the base class handles the end, so it shows the screen and state
    // as the program left them.
    run_end_ = RunEnd{status, s.activity, adapter.mode(), s.failure_route.handling,
                      platform::frame_rgb(adapter)};
    HeadlessHost::end(status);
}

int run_watched(WatchedHost& host, ProgramWatch& watch, std::int32_t clock_cs) {
    const int status = platform::run_program({host, clock_cs, host.working_folder()});
    watch.finish(status != 0);
    return status;
}

std::vector<std::uint8_t> help_page_picture(const std::filesystem::path& working_folder) {
    using platform::headless::ActionKind;
    using platform::headless::Trigger;
    using platform::headless::TriggerKind;
    Script script;
    // Both keys fall due after pass 1, Escape ahead of the space.
    for (const char* key : {"\x1b", " "})
        script.triggers.push_back(
            Trigger{TriggerKind::after_pass, 0, 1, {ActionKind::key, key, {}}});
    std::ostringstream events;
    ProgramWatch watch({});
    WatchedHost host(std::move(script), events, watch, working_folder);
    run_watched(host, watch, platform::headless::default_clock_cs);
    return host.run_end() ? host.run_end()->picture_rgb : std::vector<std::uint8_t>{};
}

std::vector<std::string> end_problems(const WatchedHost& host, int status,
                                      const std::vector<std::uint8_t>& help_page) {
    std::vector<std::string> problems;
    if (host.hung()) problems.push_back("the run stopped making progress");
    for (const std::string& message : host.fatal_messages())
        problems.push_back("fatal report: " + message);
    // A run that was stopped or hung never chose its end, so only the problems gathered so far
    // count.
    if (status == platform::headless::stopped_status || host.hung()) return problems;
    const std::optional<RunEnd>& end = host.run_end();
    if (status != 0) problems.push_back("ended with status " + std::to_string(status));
    // Only the first mismatch is named, and pictures are compared only when activity and mode
    // already agree. A nonzero status is listed separately, so one run can give both.
    if (!end) {
        problems.push_back("ended without the end service");
    } else if (end->activity != state::Activity::help ||
               end->mode != platform::VideoMode::ega_640x350) {
        problems.push_back("ended elsewhere than on the help and exit screen");
    } else if (end->picture_rgb != help_page) {
        problems.push_back("ended on a help and exit screen unlike the page");
    }
    return problems;
}

const std::vector<std::uint8_t>& reference_help_page() {
    // Declared ahead of the page, because the initialiser below writes the font into this folder
    // and runs the program there.
    static const testing_support::TempFolder folder;
    static const std::vector<std::uint8_t> page = [] {
        folder.write_file("fonty/kamenic8.fon", testing_support::patterned_font());
        return help_page_picture(folder.path());
    }();
    return page;
}

}  // namespace reliability
