/*
 * Reads the system clock and breaks it down into local time, as calendar fields or as a count of
 * hundredths since midnight. Both go through local_time_at, which has localtime_r fill its own
 * buffer, not a shared one.
 */
#include "platform/wall_clock/local_clock.h"

#include <chrono>

namespace platform {
namespace {

constexpr std::int32_t seconds_per_minute = 60;
constexpr std::int32_t minutes_per_hour = 60;
constexpr std::int32_t centiseconds_per_second = 100;

std::tm local_time_at(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

}  // namespace

std::tm local_time_now() {
    return local_time_at(std::time(nullptr));
}

std::int32_t local_time_of_day_cs() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::tm local = local_time_at(system_clock::to_time_t(now));
    const auto within_second_cs =
        duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
    const std::int32_t seconds =
        (local.tm_hour * minutes_per_hour + local.tm_min) * seconds_per_minute + local.tm_sec;
    // 01:02:03.45 gives 3,723 seconds, then 372,345.
    return seconds * centiseconds_per_second + static_cast<std::int32_t>(within_second_cs);
}

}  // namespace platform
