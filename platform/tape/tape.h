#pragma once
// A tape: a run kept as all that came into the machine from outside, which is all that differs
// between two runs (the random sequence never does): the time of day it started at, each key
// string at the machine time it came, each Pause hold and the end. It is written in the
// headless script language, so that trelunax-headless replays it exactly:
//
//   tape 1
//   clock 15:10:10.23
//   at 0.0004 key +
//   at 2.000401 hold 1.5
//   stop 12.3
#include <array>
#include <cstdint>
#include <optional>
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

enum class EventKind : std::uint8_t { key, hold };

// A key string of one or two bytes, kept small: a long run keeps many.
class TapeKey {
  public:
    TapeKey() = default;
    explicit TapeKey(const KeyString& key);
    KeyString string() const { return KeyString(bytes_.data(), length_); }

  private:
    std::array<char, 2> bytes_{};
    std::uint8_t length_ = 0;
};

struct TapeEvent {
    Microseconds at_us = 0;
    EventKind kind = EventKind::key;
    TapeKey key;               // a key
    Microseconds held_us = 0;  // a hold: the wall time the machine stood still
};

struct Tape {
    std::int32_t clock_cs = noon_cs;
    std::vector<TapeEvent> events;  // in order of time
    Microseconds end_us = 0;
};

std::string tape_text(const Tape& tape);

class TapeError : public std::runtime_error {
  public:
    TapeError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

// Raises TapeError, with the line and what is wrong, for text that is not a whole tape of
// this version: a line that is not a tape's, an unknown key, a time going back, no end.
Tape read_tape(std::string_view text);

// For the headless script, which reads tapes among its own lines: what is wrong with the
// version a `tape` line gives, if anything, and the words for a time going back.
std::optional<std::string> version_problem(std::string_view version);
std::string time_going_back(Microseconds from_us, Microseconds to_us);

}  // namespace platform::tape
