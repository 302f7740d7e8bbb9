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
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/key_string.h"
#include "platform/machine_time.h"
#include "platform/tape/script.h"

namespace platform::tape {

enum class EventKind : std::uint8_t { key, hold };

// A key string of one or two bytes, kept small: a long run keeps many.
class TapeKey {
  public:
    TapeKey() = default;
    explicit TapeKey(const KeyString& key);
    KeyString string() const { return KeyString(bytes_.data(), length_); }
    bool operator==(const TapeKey&) const = default;

  private:
    std::array<char, 2> bytes_{};
    std::uint8_t length_ = 0;
};

struct TapeEvent {
    Microseconds at_us = 0;
    EventKind kind = EventKind::key;
    TapeKey key;               // a key
    Microseconds held_us = 0;  // a hold: the wall time the machine stood still
    bool operator==(const TapeEvent&) const = default;
};

struct Tape {
    std::int32_t clock_cs = noon_cs;
    std::vector<TapeEvent> events;  // in order of time
    Microseconds end_us = 0;
    bool operator==(const Tape&) const = default;
};

std::string tape_text(const Tape& tape);
// The text, read back at once as every host reads it: nothing when it does not come out as
// the tape, which would then not replay the run it was kept of.
std::optional<std::string> tape_text_read_back(const Tape& tape);
// The parts of a tape's text, for a tape written as the run goes: its first lines, and a line
// for each key or hold, appended.
std::string tape_heading(std::int32_t clock_cs);
void append_tape_line(std::string& text, const TapeEvent& event);

// The keys and holds of the script's `at` lines in order of time (of one moment, in the
// script's order), for the machine to play; its clock, and its stop as the end.
Tape tape_of(const Script& script);
// The key or hold of an `at` line.
TapeEvent tape_event(const Trigger& trigger);

}  // namespace platform::tape
