#pragma once
#include <string>

namespace platform::headless {

// The program state as one JSON object: time, passes, activity, delay, cursor, position1,
// editor mode's last character and the whole cell field.
std::string state_dump_json();

}  // namespace platform::headless
