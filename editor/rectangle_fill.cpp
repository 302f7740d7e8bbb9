/*
 * Fills the rectangle between two cells, whichever way round they lie, by walking each axis from
 * corner to cursor in steps of +1 or -1.
 */
#include "editor/rectangle_fill.h"

namespace editor {
namespace {

constexpr unsigned char space_code = ' ';

// +1 when heading to an equal or greater coordinate, -1 otherwise; never 0.
std::int16_t step_towards(std::int16_t from, std::int16_t to) {
    return to >= from ? 1 : -1;
}

bool within(std::int16_t at, std::int16_t to, std::int16_t step) {
    // The test turns round with the step, so the end cell is included both ways: from row 5 to row
    // 3 the step is -1, rows 5, 4 and 3 are filled, and the loop ends at 2.
    return step > 0 ? at <= to : at >= to;
}

}  // namespace

void fill_rectangle(automaton::CellPosition corner, automaton::CellPosition cursor,
                    const platform::KeyString& fill_character) {
    const unsigned char code =
        fill_character.empty() ? space_code : static_cast<unsigned char>(fill_character[0]);
    const auto value = static_cast<std::int16_t>(code - automaton::value_of_code_offset);
    const std::int16_t row_step = step_towards(corner.row, cursor.row);
    const std::int16_t column_step = step_towards(corner.column, cursor.column);
    for (std::int16_t row = corner.row; within(row, cursor.row, row_step); row += row_step)
        for (std::int16_t column = corner.column; within(column, cursor.column, column_step);
             column += column_step)
            automaton::set_cell(row, column, value);
}

}  // namespace editor
