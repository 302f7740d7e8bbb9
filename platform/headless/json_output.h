#pragma once
// The JSON that the headless host writes: its small pieces, and the state dump.
#include <string>
#include <string_view>

#include "platform/machine_time.h"

namespace platform::headless {

// Seconds to the microsecond, with no trailing zeros: 0, 0.0004, 1.25.
std::string seconds_text(Microseconds us);
std::string json_string(std::string_view text);

// The program state as one JSON object: time, passes, activity, delay, cursor, position1,
// editor mode's last character and the whole cell field.
std::string state_dump_json();

}  // namespace platform::headless
