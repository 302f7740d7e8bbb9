/*
 * Stores a cell's value and draws its character in the same call, so that field and screen stay in
 * step.
 */
#include "automaton/program_state.h"
#include "glyphs/draw_glyphs.h"
#include "platform/services.h"

namespace automaton {

inline constexpr std::int16_t cell_foreground = 11;
inline constexpr std::int16_t cell_background = 1;
inline constexpr std::int16_t cell_height_px = 8;

void set_cell(std::int16_t row, std::int16_t column, std::int16_t value) {
    ProgramState& s = state();
    s.cells.store(row, column, value);
    const std::string text = platform::character(value + value_of_code_offset);
    // Cells count from 1, the screen from 0: row 43, column 43 gives pixel row 336, byte column
    // 42.
    glyphs::draw_glyphs(text, s.font, cell_foreground, cell_background,
                        static_cast<std::int16_t>(cell_height_px * (row - 1)),
                        static_cast<std::int16_t>(column - 1));
}

}  // namespace automaton
