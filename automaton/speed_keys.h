#pragma once
#include <cstdint>

#include "platform/keyboard/key_string.h"

namespace automaton {

inline constexpr std::int16_t delay_step = 10;
inline constexpr std::int16_t slowest_delay = 500;
inline constexpr std::int16_t fastest_delay = 0;
inline constexpr int limit_tone_hz = 37;
inline constexpr float limit_tone_ticks = 1.0f;

// "-" slows the growth down and "+" speeds it up; either at its limit sounds the tone.
void act_on_speed_key(const platform::KeyString& key);

}  // namespace automaton
