#pragma once
// For measuring the pace from outside: when TRELUNAX_STATS_FILE names a file, about once a
// second a JSON line of the wall time and the growth steps made so far is appended to it.
#include <cstdint>
#include <fstream>

#include "platform/machine_time.h"

namespace platform::sdl {

inline constexpr Microseconds pace_stats_period_us = 1'000'000;

class PaceStats {
  public:
    // Writes nothing when the variable is not set.
    PaceStats();
    void record(Microseconds wall_us, std::int64_t passes);

  private:
    std::ofstream out_;
    Microseconds next_us_ = 0;
};

}  // namespace platform::sdl
