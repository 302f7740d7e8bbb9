/*
 * Finds the next moment to act; only play_due moves next_ on.
 */
#include "platform/tape/tape_player.h"

namespace platform::tape {

Microseconds TapePlayer::next_us() const {
    return next_ < tape_.events.size() ? tape_.events[next_].at_us : tape_.end_us;
}

}  // namespace platform::tape
