/*
 * Reads the local time of day and paces machine time against wall time. The Pacer's shared state
 * is the wall time at which machine time zero fell: resume_at_us sets it on its first call,
 * held_for shifts it, and the two conversions count it as 0 until it is set.
 */
#include "platform/wall_clock.h"

#include <chrono>

#include "platform/system/local_time.h"

namespace platform {
namespace {

constexpr std::int32_t seconds_per_minute = 60;
constexpr std::int32_t minutes_per_hour = 60;
constexpr std::int32_t centiseconds_per_second = 100;

}  // namespace

std::tm local_time_now() {
    return system::local_time_at(std::time(nullptr));
}

std::int32_t local_time_of_day_cs() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::tm local = system::local_time_at(system_clock::to_time_t(now));
    // From the same now as the local time, so seconds and hundredths agree: 987 ms gives 98.
    const auto within_second_cs =
        duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
    const std::int32_t seconds =
        (local.tm_hour * minutes_per_hour + local.tm_min) * seconds_per_minute + local.tm_sec;
    return seconds * centiseconds_per_second + static_cast<std::int32_t>(within_second_cs);
}

Microseconds Pacer::resume_at_us(Microseconds machine_us, Microseconds wall_us) {
    if (!wall_at_machine_start_us_) wall_at_machine_start_us_ = wall_us - machine_us;
    Microseconds& start_us = *wall_at_machine_start_us_;
    const Microseconds due_us = start_us + machine_us;  // when this machine moment is due
    // Too far behind, the start moves later to leave just max_lag_us_ to catch up: wall 1000,
    // machine 300, start 0 and lag 200 give 500.
    if (wall_us - due_us > max_lag_us_) start_us = wall_us - max_lag_us_ - machine_us;
    if (start_us + machine_us <= wall_us) return wall_us;
    return start_us + machine_us + quantum_us_;
}

Microseconds Pacer::machine_due_at_us(Microseconds wall_us) const {
    return wall_us - wall_at_machine_start_us_.value_or(0);
}

Microseconds Pacer::wall_due_at_us(Microseconds machine_us) const {
    return wall_at_machine_start_us_.value_or(0) + machine_us;
}

void Pacer::held_for(Microseconds wall_us) {
    if (wall_at_machine_start_us_) *wall_at_machine_start_us_ += wall_us;
}

}  // namespace platform
