#pragma once
// A tape played into a live run: each key goes into the keyboard buffer and each hold holds
// the machine at the first service call at or after its time, as the headless runner plays
// the same lines, so that the run is the one kept. Until the tape's end the keyboard is the
// tape's; then it is the user's.
#include <cstddef>

#include "platform/tape/tape.h"

namespace platform::tape {

class TapePlayer {
  public:
    explicit TapePlayer(Tape tape) : tape_(std::move(tape)) {}

    // When there is next something to do: the next line's time, or the end.
    Microseconds next_us() const;
    // The lines due at this machine time, in order: the keys pushed, the holds held.
    template <typename PlayKey, typename PlayHold>
    void play_due(Microseconds now_us, PlayKey&& play_key, PlayHold&& play_hold) {
        for (; next_ < tape_.events.size() && tape_.events[next_].at_us <= now_us; ++next_) {
            const TapeEvent& event = tape_.events[next_];
            // A hold of no time is nothing to play: a tape kept as the run went marks the
            // time it has reached so.
            if (event.kind == EventKind::key)
                play_key(event.key.string());
            else if (event.held_us > 0)
                play_hold(event.held_us);
        }
    }
    // The tape's end: the run until then is the tape's.
    Microseconds end_us() const { return tape_.end_us; }
    bool ended(Microseconds now_us) const {
        return next_ == tape_.events.size() && now_us >= tape_.end_us;
    }

  private:
    Tape tape_;
    std::size_t next_ = 0;
};

}  // namespace platform::tape
