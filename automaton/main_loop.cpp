#include "automaton/main_loop.h"

#include <algorithm>
#include <cmath>

#include "editor/editor_mode.h"
#include "glyphs/draw_glyphs.h"
#include "help/help_screen.h"
#include "platform/services.h"
#include "state/program_state.h"

namespace automaton {
namespace {

const platform::KeyString esc_key = platform::character_key(platform::code::esc);
const platform::KeyString enter_key = platform::character_key(platform::code::enter);
const platform::KeyString f1_key = platform::extended_key(platform::scan::f1);

// volatile: the work must really be done, though nothing reads the result.
volatile float delay_operand = 5.0f;
volatile std::int16_t delay_scratch = 0;

// The product and sum are exact in double, so the rounding (to nearest, ties to even) sees
// the exact value.
std::int16_t random_index(double count) {
    const double u = platform::random();
    return static_cast<std::int16_t>(std::nearbyint(count * u + 1.5) - 1);
}

}  // namespace

void run_main_loop() {
    state::ProgramState& s = state::program_state();
    for (;;) {
        s.activity = state::Activity::growing;
        while (s.key != esc_key && s.key != enter_key) run_pass();
        if (s.key == esc_key) help::show_help_and_exit();
        // Editor mode ends on Enter or Esc alike; either way growth goes on.
        editor::run_editor_mode();
        s.key.clear();
    }
}

void run_pass() {
    state::ProgramState& s = state::program_state();
    if (s.key == f1_key) help::show_help_and_exit();
    act_on_speed_key(s.key);
    run_delay_loop(s.delay_count);
    growth_step();
    ++s.passes;
    s.key = platform::key_read();
}

void act_on_speed_key(const platform::KeyString& key) {
    std::int16_t& delay = state::program_state().delay_count;
    if (key == "-") {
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

void run_delay_loop(std::int16_t repetitions) {
    platform::spend_delay_time(repetitions);
    for (std::int16_t i = 0; i < repetitions; ++i)
        delay_scratch = static_cast<std::int16_t>(std::nearbyint(std::sqrt(delay_operand)));
}

// Growth never goes past code 254: a neighbour of 222 (code 254) or 223 (code 255, which only
// editor mode writes) is followed by the space, so no value above 223 is ever stored.
std::int16_t grown_value(std::int16_t highest_neighbour) {
    return highest_neighbour >= last_grown_value ? 0
                                                 : static_cast<std::int16_t>(highest_neighbour + 1);
}

void growth_step() {
    const std::int16_t row = random_index(state::last_row);
    const std::int16_t column = random_index(state::last_column);
    const state::CellField& cells = state::program_state().cells;
    const std::int16_t highest =
        std::max({cells.value(row - 1, column), cells.value(row + 1, column),
                  cells.value(row, column - 1), cells.value(row, column + 1)});
    glyphs::set_cell(row, column, grown_value(highest));
}

}  // namespace automaton
