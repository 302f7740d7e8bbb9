#include "platform/machine.h"
#include "platform/services.h"
#include "platform/services/service_call.h"

namespace platform {

inline constexpr Microseconds microseconds_per_centisecond = 10'000;

// The DOS time of day: seconds since midnight in whole hundredths, back to 0 at midnight.
float clock() {
    pass_to_host();
    const Machine& m = machine();
    const std::int64_t elapsed_cs = (m.now_us + m.held_us) / microseconds_per_centisecond;
    const auto cs =
        static_cast<std::int32_t>((m.start_time_of_day_cs + elapsed_cs) % centiseconds_per_day);
    return static_cast<float>(cs) / 100.0f;
}

}  // namespace platform
