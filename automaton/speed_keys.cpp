/*
 * Turns the "-" and "+" keys into steps of the delay count; other keys change nothing.
 */
#include "automaton/speed_keys.h"

#include "automaton/program_state.h"
#include "platform/services.h"

namespace automaton {

void act_on_speed_key(const platform::KeyString& key) {
    std::int16_t& delay = state().delay_count;
    if (key == "-") {
        // Tested before the step, so the limit is never passed: 490 still becomes 500, but 500
        // stays and sounds the tone.
        if (delay <= slowest_delay - delay_step) {
            delay = static_cast<std::int16_t>(delay + delay_step);
        } else {
            platform::tone(limit_tone_hz, limit_tone_ticks);
        }
    } else if (key == "+") {
        if (delay >= fastest_delay + delay_step) {
            delay = static_cast<std::int16_t>(delay - delay_step);
        } else {
            platform::tone(limit_tone_hz, limit_tone_ticks);
        }
    }
}

}  // namespace automaton
