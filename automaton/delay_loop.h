#pragma once
#include <cstdint>

namespace automaton {

// The only thing that sets the speed of growth: each repetition computes a square root and
// stores it, and costs its share of machine time.
void run_delay_loop(std::int16_t repetitions);

}  // namespace automaton
