#include "automaton/delay_loop.h"

#include <cmath>

#include "platform/machine.h"

namespace automaton {
namespace {

// volatile: the work must really be done, though nothing reads the result.
volatile float delay_operand = 5.0f;
volatile std::int16_t delay_scratch = 0;

}  // namespace

// The time is spent before the loop: nothing is needed after it, so a call without
// repetitions saves no registers.
void run_delay_loop(std::int16_t repetitions) {
    platform::spend_machine_time(platform::delay_repetition_cost_us * repetitions);
    for (std::int16_t i = 0; i < repetitions; ++i)
        delay_scratch = static_cast<std::int16_t>(std::nearbyint(std::sqrt(delay_operand)));
}

}  // namespace automaton
