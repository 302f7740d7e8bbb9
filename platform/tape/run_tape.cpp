#include "platform/tape/run_tape.h"

#include <algorithm>

namespace platform::tape {

void RunTape::key(const KeyString& key, Microseconds at_us) {
    add({at_us, EventKind::key, TapeKey(key), 0});
}

void RunTape::hold(Microseconds held_us, Microseconds from_us) {
    add({from_us, EventKind::hold, {}, held_us});
}

void RunTape::came_at(std::size_t mark, Microseconds read_us) {
    for (std::size_t i = mark; i < tape_.events.size(); ++i) {
        TapeEvent& event = tape_.events[i];
        event.at_us = event.kind == EventKind::key ? read_us : read_us + 1;
    }
}

// A hold counts from the microsecond after the call it came in, and keys that came in that
// call after it at that call's time: in order of time, as a tape is.
Tape RunTape::until(Microseconds now_us) const {
    Tape tape = tape_;
    std::stable_sort(tape.events.begin(), tape.events.end(),
                     [](const TapeEvent& a, const TapeEvent& b) { return a.at_us < b.at_us; });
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
