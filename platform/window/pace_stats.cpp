/*
 * Appends a JSON line on the program's pace to the file named in the environment; without an open
 * file, record does nothing.
 */
#include "platform/window/pace_stats.h"

#include <cstdlib>

namespace platform::window {

PaceStats::PaceStats() {
    if (const char* path = std::getenv("TRELUNAX_STATS_FILE")) out_.reset(std::fopen(path, "a"));
}

void PaceStats::record(Microseconds wall_us, std::int64_t passes, Activity activity) {
    // activity_ is empty at first and equals no activity, so the first call writes whatever the
    // time.
    if (!out_ || (wall_us < next_us_ && activity == activity_)) return;
    next_us_ = wall_us + pace_stats_period_us;
    activity_ = activity;
    std::fprintf(out_.get(), "{\"wall_us\": %lld, \"passes\": %lld, \"activity\": \"%s\"}\n",
                 static_cast<long long>(wall_us), static_cast<long long>(passes),
                 activity_name(activity));
    // Flushed so that a reader outside sees the line at once.
    std::fflush(out_.get());
}

}  // namespace platform::window
