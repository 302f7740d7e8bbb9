#include "platform/tape/run_tape.h"

#include <algorithm>

namespace platform::tape {

void RunTape::key(const KeyString& key, Microseconds at_us) {
    add({at_us, EventKind::key, TapeKey(key), 0});
}

void RunTape::hold(Microseconds held_us, Microseconds at_us) {
    add({at_us, EventKind::hold, {}, held_us});
}

void RunTape::came_at(std::size_t mark, Microseconds read_us) {
    for (std::size_t i = mark; i < tape_.events.size(); ++i) tape_.events[i].at_us = read_us;
}

// Kept in order of time as it came, as a tape is: what came during a key wait passed in one go
// is the later read's, at the time of the calls that come after it.
Tape RunTape::until(Microseconds now_us) const {
    Tape tape = tape_;
    tape.end_us = std::max(now_us + 1, tape.events.empty() ? 0 : tape.events.back().at_us);
    return tape;
}

void RunTape::add(const TapeEvent& event) {
    if (tape_.events.size() >= most_kept_events) {
        whole_ = false;
        return;
    }
    tape_.events.push_back(event);
}

}  // namespace platform::tape
