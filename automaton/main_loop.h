#pragma once
// The automaton: start-up, then the main loop, the passes of the growing pattern (each a key
// action, the delay loop and one growth step) and the visits to editor mode. The entry,
// platform::run_program, is in program_entry.cpp.
#include <cstdint>

#include "platform/keyboard/key_string.h"

namespace automaton {

// The highest neighbour value after which growth starts again at the space.
inline constexpr std::int16_t last_grown_value = 222;

inline constexpr std::int16_t delay_step = 10;
inline constexpr std::int16_t slowest_delay = 500;
inline constexpr std::int16_t fastest_delay = 0;
inline constexpr int limit_tone_hz = 37;
inline constexpr float limit_tone_ticks = 1.0f;

// Sets the 640 x 480 mode, draws the opening picture, arms the failure route, loads the
// font table and sets the state.
void start_up();

// The passes and the visits to editor mode; it ends only through the help and exit screen.
[[noreturn]] void run_main_loop();

// One pass: the key action, the delay loop, one growth step and the next key read.
void run_pass();

// "-" slows the growth down and "+" speeds it up; either at its limit sounds the tone.
void act_on_speed_key(const platform::KeyString& key);

// The only thing that sets the speed of growth: each repetition computes a square root and
// stores it, and costs its share of machine time.
void run_delay_loop(std::int16_t repetitions);

// The value a cell takes from the highest of its four neighbours.
std::int16_t grown_value(std::int16_t highest_neighbour);

// Picks a random visible cell and gives it one above the highest of its neighbours.
void growth_step();

}  // namespace automaton
