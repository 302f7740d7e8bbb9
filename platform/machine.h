#pragma once
// The platform's own state: the adapter, the keyboard buffer, machine time, the random
// generator, the speaker, open files and the text position. One instance for the run.
#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/files/file_service.h"
#include "platform/host.h"
#include "platform/keyboard/bios_keyboard.h"
#include "platform/machine_time.h"
#include "platform/program.h"
#include "platform/program_view.h"
#include "platform/vga/vga_adapter.h"

namespace platform {

// The random generator: a 24-bit state, never reseeded, scaled into [0, 1).
inline constexpr std::uint32_t initial_random_state = 327680;
inline constexpr std::uint32_t random_multiplier = 16598013;
inline constexpr std::uint32_t random_increment = 12820163;
inline constexpr std::uint32_t random_modulus_mask = (1u << 24) - 1;
inline constexpr float random_scale = 1.0f / (1 << 24);

constexpr std::uint32_t next_random_state(std::uint32_t state) {
    return (state * random_multiplier + random_increment) & random_modulus_mask;
}
constexpr float random_fraction(std::uint32_t state) {
    return static_cast<float>(state) * random_scale;
}

struct TextPosition {
    int row = 1;     // 1..25
    int column = 1;  // 1..80
};

struct Machine {
    VgaAdapter adapter;
    KeyBuffer keys;
    OpenFiles files;
    Microseconds now_us = 0;
    // Wall time the host held the machine still (Pause): the time of day goes on through it,
    // machine time does not.
    Microseconds held_us = 0;
    Microseconds tone_end_us = 0;
    std::uint32_t random_state = initial_random_state;
    std::int32_t start_time_of_day_cs = 0;
    TextPosition text;
    int text_foreground = colour::light_grey;
    std::filesystem::path working_folder = ".";
    Host* host = nullptr;
    // Set by the program once its state exists; null before that.
    const ProgramView* program = nullptr;
};

namespace detail {
// The one machine of the run; set by start_machine, read on every service call.
extern Machine* current_machine;
}  // namespace detail

inline Machine& machine() {
    return *detail::current_machine;
}

// Machine time passes with no service call (the delay loop, tests).
inline void spend_machine_time(Microseconds us) {
    machine().now_us += us;
}

// The host held the machine still for this long of wall time (Pause): the time of day went
// on meanwhile, and so did a tone sounding, which ends that much sooner in machine time.
inline void hold_machine_for(Microseconds wall_us) {
    Machine& m = machine();
    m.held_us += wall_us;
    m.tone_end_us = std::max(m.now_us, m.tone_end_us - wall_us);
}

// The program's growth steps so far, 0 before it has handed over its view.
inline std::int64_t program_passes() {
    const ProgramView* program = machine().program;
    return program ? program->passes() : 0;
}

}  // namespace platform
