#pragma once
// The words of the headless script language that tapes are written in too: seconds of machine
// time to the microsecond, and the time of day as HH:MM:SS.CC.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine_time.h"

namespace platform::tape {

// A plain decimal whole number from lowest to highest; nothing for anything else.
std::optional<int> whole_number(std::string_view text, int lowest, int highest);

// A plain decimal number of seconds, kept to the microsecond; nothing for anything else or
// more than a billion seconds.
std::optional<Microseconds> seconds_of(std::string_view text);
// Seconds to the microsecond, with no trailing zeros: 0, 0.0004, 1.25; seconds_of reads it
// back.
std::string seconds_text(Microseconds us);

// HH:MM:SS.CC as hundredths since midnight; nothing when it is not a time of day.
std::optional<std::int32_t> clock_of(std::string_view text);
std::string clock_text(std::int32_t time_of_day_cs);

}  // namespace platform::tape
