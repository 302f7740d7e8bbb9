#pragma once
// The words of the headless script language that tapes are written in too: how a line splits
// into them, seconds of machine time to the microsecond, and the time of day as HH:MM:SS.CC.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine_time.h"

namespace platform::tape {

// Words are parted by blanks: spaces, tabs, carriage returns, vertical tabs and form feeds.
// Into `words`, emptied first: kept from line to line, its room is made once.
void words_of(std::string_view line, std::vector<std::string_view>& words);
// The rest of the line after its first `skip` words, as written but for the blanks around
// it: a file's name, which may hold spaces.
std::string_view rest_after_words(std::string_view line, std::size_t skip);

// A plain decimal whole number from lowest to highest; nothing for anything else.
std::optional<int> whole_number(std::string_view text, int lowest, int highest);

// The longest time a script or tape may name: a billion seconds.
inline constexpr Microseconds longest_moment_us = 1'000'000'000LL * microseconds_per_second;

// A plain decimal number of seconds, kept to the microsecond; nothing for anything else or
// more than longest_moment_us.
std::optional<Microseconds> seconds_of(std::string_view text);
// Seconds to the microsecond, with no trailing zeros: 0, 0.0004, 1.25; seconds_of reads it
// back.
std::string seconds_text(Microseconds us);

// HH:MM:SS.CC as hundredths since midnight; nothing when it is not a time of day.
std::optional<std::int32_t> clock_of(std::string_view text);
std::string clock_text(std::int32_t time_of_day_cs);

}  // namespace platform::tape
