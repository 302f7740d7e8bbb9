#pragma once
// A script for the headless host: the clock at start, the stop time, and triggers that put
// keys into the keyboard buffer, take shots and dumps, and start and stop recordings.
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/key_string.h"
#include "platform/machine_time.h"

namespace platform::headless {

enum class ActionKind { key, hold, shot, dump, record, record_stop };

struct Action {
    ActionKind kind;
    KeyString key;             // for key
    std::string file;          // for shot, dump and record
    Microseconds held_us = 0;  // for hold: the wall time the machine stands still
};

enum class TriggerKind { at_time, after_pass };

struct Trigger {
    TriggerKind kind;
    Microseconds time_us = 0;  // at_time
    std::int64_t pass = 0;     // after_pass
    Action action;
};

inline constexpr std::int32_t default_clock_cs = noon_cs;
// A longer line is a script error.
inline constexpr std::size_t longest_line_bytes = 64 * 1024;
inline constexpr Microseconds default_stop_us = 60 * microseconds_per_second;

struct Script {
    std::int32_t clock_cs = default_clock_cs;
    Microseconds stop_us = default_stop_us;
    std::vector<Trigger> triggers;
};

class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

Script parse_script(std::istream& in);

}  // namespace platform::headless
