/*
 * Bundles what one watched run needs and carries it out. Keys become script triggers, run builds a
 * new watch and host from the public settings, and problems joins the findings of both. Settings
 * must be in place before run, and problems needs a run behind it, since watch and host don't
 * exist earlier.
 */
#include "tests/reliability/watched_run.h"

#include <cmath>

namespace reliability {

using platform::headless::ActionKind;
using platform::headless::Trigger;
using platform::headless::TriggerKind;

WatchedRun::WatchedRun() = default;

void WatchedRun::key_at(double seconds, const platform::KeyString& key) {
    // Rounds to the nearest microsecond instead of cutting off, so 0.29 seconds can't slip to
    // 289,999.
    const auto us = static_cast<platform::Microseconds>(
        std::llround(seconds * static_cast<double>(platform::microseconds_per_second)));
    script.triggers.push_back(Trigger{TriggerKind::at_time, us, 0, {ActionKind::key, key, {}}});
}

void WatchedRun::key_after_pass(std::int64_t pass, const platform::KeyString& key) {
    script.triggers.push_back(
        Trigger{TriggerKind::after_pass, 0, pass, {ActionKind::key, key, {}}});
}

int WatchedRun::run() {
    if (write_font) folder.write_file("fonty/kamenic8.fon", font);
    // The watch is made first because the host keeps a reference to it.
    watch_ = std::make_unique<ProgramWatch>(expected_table.value_or(font), check_interval);
    host_ = std::make_unique<WatchedHost>(script, events_, *watch_, folder.path());
    host_->on_service_call = on_service_call;
    status_ = run_watched(*host_, *watch_, script.clock_cs);
    return status_;
}

std::vector<std::string> WatchedRun::problems(const std::vector<std::uint8_t>& help_page) const {
    std::vector<std::string> all = watch_->problems();
    for (const std::string& problem : end_problems(*host_, status_, help_page))
        all.push_back(problem);
    return all;
}

}  // namespace reliability
