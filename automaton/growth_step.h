#pragma once
#include <cstdint>

namespace automaton {

// The highest neighbour value after which growth starts again at the space.
inline constexpr std::int16_t last_grown_value = 222;

// The value a cell takes from the highest of its four neighbours.
std::int16_t grown_value(std::int16_t highest_neighbour);

// Picks a random visible cell and gives it one above the highest of its neighbours.
void growth_step();

}  // namespace automaton
