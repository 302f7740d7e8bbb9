#pragma once
// For measuring the pace from outside: when TRELUNAX_STATS_FILE names a file, about once a
// second, and whenever the program turns to another activity, a JSON line of the wall time,
// the growth steps made so far and the activity is appended to it.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/machine_time.h"
#include "platform/program_view.h"

namespace platform::window {

inline constexpr Microseconds pace_stats_period_us = 1'000'000;

class PaceStats {
  public:
    // Writes nothing when the variable is not set.
    PaceStats();
    void record(Microseconds wall_us, std::int64_t passes, Activity activity);

  private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> out_;
    Microseconds next_us_ = 0;
    std::optional<Activity> activity_;
};

}  // namespace platform::window
