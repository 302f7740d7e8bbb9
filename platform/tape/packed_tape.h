#pragma once
// A tape packed small for a link: the same run in a form that deflates to a fraction of the
// plain one. Each key and hold is written as the time since the one before, in steps of the
// grid the program looks at the keyboard on, then what came: a letter's key by the letter,
// another by its place in the table of key names (the 25 most used by one mark each, the
// rest as :N;), a hold as ~ and the microseconds it held, then ;. The stop is the
// microseconds since the last key or hold:
//
//   tape 1 packed
//   clock 15:10:10.23
//   keys Enter Space
//   unit 400
//   e 1!4999~1500000;2a300#5b
//   stop 10500000
//
// Every host's reader unpacks it into the plain tape first and reads that as any tape, so the
// rules and limits of tapes hold for it alike.
#include <optional>
#include <string>
#include <string_view>

#include "platform/tape/tape.h"

namespace platform::tape {

std::string packed_tape_text(const Tape& tape);

// The plain tape a packed one stands for; nothing for a text that is not packed. Raises
// ScriptError with the line and what is wrong for a packed tape that cannot be unpacked, or
// whose plain tape would be larger than any tape.
std::optional<std::string> unpacked_tape_text(std::string_view text);

}  // namespace platform::tape
