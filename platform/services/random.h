#pragma once
#include <cstdint>

#include "platform/machine.h"
#include "platform/services/service_call.h"

namespace platform {

inline constexpr std::uint32_t random_multiplier = 16598013;
inline constexpr std::uint32_t random_increment = 12820163;
inline constexpr std::uint32_t random_modulus_mask = (1u << 24) - 1;
inline constexpr float random_scale = 1.0f / (1 << 24);

// The one generator, never reseeded: every run draws the same sequence.
inline float random() {
    pass_to_host();
    std::uint32_t& state = machine().random_state;
    state = (state * random_multiplier + random_increment) & random_modulus_mask;
    return static_cast<float>(state) * random_scale;
}

}  // namespace platform
