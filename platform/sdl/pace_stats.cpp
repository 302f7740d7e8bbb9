/*
 * Appends JSON lines of progress to the file named by an environment variable, and does nothing
 * while that stream is closed.
 */
#include "platform/sdl/pace_stats.h"

#include <cstdlib>

namespace platform::sdl {

PaceStats::PaceStats() {
    if (const char* path = std::getenv("TRELUNAX_STATS_FILE")) out_.open(path, std::ios::app);
}

void PaceStats::record(Microseconds wall_us, std::int64_t passes, Activity activity) {
    // A change of activity is written at once and restarts the period.
    if (!out_.is_open() || (wall_us < next_us_ && activity == activity_)) return;
    next_us_ = wall_us + pace_stats_period_us;
    activity_ = activity;
    out_ << "{\"wall_us\": " << wall_us << ", \"passes\": " << passes << ", \"activity\": \""
         << activity_name(activity) << "\"}\n"
         << std::flush;
}

}  // namespace platform::sdl
