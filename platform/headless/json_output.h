#pragma once
// Small pieces of the JSON that the headless host writes.
#include <string>
#include <string_view>

#include "platform/machine_time.h"

namespace platform::headless {

// Seconds to the microsecond, with no trailing zeros: 0, 0.0004, 1.25.
std::string seconds_text(Microseconds us);
std::string json_string(std::string_view text);

}  // namespace platform::headless
