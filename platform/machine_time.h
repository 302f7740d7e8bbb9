#pragma once
// Emulated machine time of the PC the program was made for, in whole microseconds since the
// program's start. Only key reads and delay repetitions cost time; nothing else does.
#include <cstdint>

namespace platform {

using Microseconds = std::int64_t;

inline constexpr Microseconds key_read_cost_us = 400;
inline constexpr Microseconds delay_repetition_cost_us = 15;
inline constexpr Microseconds microseconds_per_second = 1'000'000;

// The time of day, in the hundredths of a second the DOS clock counts.
inline constexpr std::int32_t centiseconds_per_day = 24 * 60 * 60 * 100;
inline constexpr std::int32_t noon_cs = centiseconds_per_day / 2;
inline constexpr Microseconds microseconds_per_day = Microseconds{centiseconds_per_day} * 10'000;

// The BIOS clock tick: 65536 periods of the 1.193182 MHz timer.
inline constexpr double clock_tick_s = 65536.0 / 1193182.0;

}  // namespace platform
