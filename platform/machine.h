#pragma once
// The platform's own state: the adapter, the keyboard buffer, machine time, the random
// generator, the speaker, open files and the text position. One instance for the run.
#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

#include "platform/files/file_service.h"
#include "platform/host.h"
#include "platform/keyboard/bios_keyboard.h"
#include "platform/machine_time.h"
#include "platform/program.h"
#include "platform/program_view.h"
#include "platform/tape/run_tape.h"
#include "platform/tape/tape_player.h"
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

inline constexpr int text_columns = 80;
inline constexpr int text_rows = 25;

struct TextPosition {
    int row = 1;     // 1..text_rows
    int column = 1;  // 1..text_columns
};

// The codes the text service has printed, where the screen shows them; 0 where none stands.
using TextCells = std::array<std::array<unsigned char, text_columns>, text_rows>;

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
    TextCells text_cells{};
    int text_foreground = colour::light_grey;
    std::filesystem::path working_folder = ".";
    Host* host = nullptr;
    // Set by the program once its state exists; null before that.
    const ProgramView* program = nullptr;
    // The run kept as a tape as it goes, when the host asked for it.
    std::optional<tape::RunTape> tape;
    // A tape played into the run from its start, until its end.
    std::optional<tape::TapePlayer> player;
    // The first machine time a tape's line is due at; never when none is.
    Microseconds input_due_us = std::numeric_limits<Microseconds>::max();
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

// The host held the machine still for this long of wall time (Pause), at this service call:
// machine time stands still, and the time of day has gone on by that much, and so has a tone
// sounding, which ends that much sooner in machine time. A live host holds only at the first
// call of a machine time, where a tape's hold of that time is played: the replay then holds
// the picture the user saw, and every call at one machine time sees the same clock.
void hold_machine(Microseconds held_us);

// Whether a tape plays into the run: until its end the keyboard is the tape's, not the user's.
inline bool tape_playing() {
    return machine().player.has_value();
}
// The tape stops playing here, the rest of it left unplayed: the keyboard is the user's.
void stop_tape();
// A tape's lines due at this service call.
void take_due_input();
// A tape played into the run from this service call on, as a tape given at the start is: a
// host that has its input only once the program runs (a script's keys) plays it so.
void play_tape(const tape::Tape& tape);

// The program's growth steps so far, 0 before it has handed over its view.
inline std::int64_t program_passes() {
    const ProgramView* program = machine().program;
    return program ? program->passes() : 0;
}

}  // namespace platform
