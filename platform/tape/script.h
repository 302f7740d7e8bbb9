#pragma once
// The script language of trelunax-headless, which tapes are written in too, and its one
// reader: every host reads a script or a tape through it, so that they all run the same
// lines and refuse the same ones, with the same line numbers and words.
//
// A script is one command a line: `clock`, `stop`, `at SECONDS ACTION`, `pass N ACTION`, and
// for a tape a first `tape N`. Blank lines and lines starting with # are passed over.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/key_string.h"
#include "platform/machine_time.h"

namespace platform::tape {

// The version a tape's first line names; a tape of a later one is refused, as a later version
// may mean something else by its lines.
inline constexpr int tape_version = 1;

// A longer line is refused; so is a longer script (a tape of the longest run kept is about
// 25 MB), so that reading a device or a huge file never holds a host for long.
inline constexpr std::size_t longest_line_bytes = 64 * 1024;
inline constexpr std::size_t largest_script_bytes = 64 * 1024 * 1024;
inline constexpr Microseconds default_stop_us = 60 * microseconds_per_second;

enum class ActionKind { key, hold, shot, picture, text, dump, record, record_stop };

// A picture's whole scales.
inline constexpr int smallest_scale = 1;
inline constexpr int largest_scale = 8;

struct Action {
    ActionKind kind;
    KeyString key;               // for key
    std::string file;            // for shot, picture, text, dump and record
    Microseconds held_us = 0;    // for hold: the wall time the machine stands still
    int scale = smallest_scale;  // for picture
};

enum class TriggerKind { at_time, after_pass };

struct Trigger {
    TriggerKind kind;
    Microseconds time_us = 0;  // at_time
    std::int64_t pass = 0;     // after_pass
    Action action;
};

// The keys and holds of `at` lines go into the machine as a tape's do; the other actions
// only a host with no user can take.
inline bool is_input(const Trigger& trigger) {
    return trigger.kind == TriggerKind::at_time &&
           (trigger.action.kind == ActionKind::key || trigger.action.kind == ActionKind::hold);
}

struct Script {
    // It began with a `tape` line, and keeps a tape's rules: its keys and holds in order of
    // time, none after its one `stop`.
    bool is_tape = false;
    std::int32_t clock_cs = noon_cs;
    Microseconds stop_us = default_stop_us;
    std::vector<Trigger> triggers;  // in script order
};

// A script that cannot be read, with the line that is wrong (0: the text as a whole).
class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

// Raises ScriptError for a line that is not one of the language, or of a tape in a tape. A
// tape with no `stop`, as a run cut short leaves it, stops a microsecond after its latest
// moment, its last line passed over when it has no line end (it may be torn).
Script read_script(std::string_view text);
// The same, for a host that plays tapes only: the tape's keys and holds, its clock and its
// end (tape.h); a text that does not begin with a `tape` line is refused. The lines that only
// look at the run are read, and passed over.
struct Tape;
Tape read_tape(std::string_view text);

}  // namespace platform::tape
