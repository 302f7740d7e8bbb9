#pragma once
// The JSON that the headless host writes: its small pieces, and the state dump.
#include <string>
#include <string_view>

#include "platform/machine_time.h"
#include "platform/tape/script_words.h"

namespace platform::headless {

// Times as the script writes them: seconds to the microsecond, with no trailing zeros.
using tape::seconds_text;
std::string json_string(std::string_view text);

// The program state as one JSON object: time, passes, activity, delay, cursor, position1,
// editor mode's last character and the whole cell field.
std::string state_dump_json();

}  // namespace platform::headless
