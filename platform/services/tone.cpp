#include <algorithm>
#include <cmath>

#include "platform/machine.h"
#include "platform/services.h"
#include "platform/services/service_call.h"

namespace platform {

inline constexpr int lowest_tone_hz = 37;
inline constexpr int highest_tone_hz = 32767;

// The tone sounds in the background; only a tone asked for while an earlier one still sounds
// waits, for as long as that one has left.
void tone(int frequency_hz, float duration_ticks) {
    Machine& m = machine();
    if (frequency_hz < lowest_tone_hz || frequency_hz > highest_tone_hz ||
        !(duration_ticks >= 0.0f))
        throw Failure(FailureNumber::illegal_function_call);
    m.now_us = std::max(m.now_us, m.tone_end_us);
    pass_to_host();
    const auto duration_us = static_cast<Microseconds>(
        std::llround(duration_ticks * clock_tick_s * microseconds_per_second));
    m.tone_end_us = m.now_us + duration_us;
    if (m.host) m.host->tone(frequency_hz, duration_ticks);
}

}  // namespace platform
