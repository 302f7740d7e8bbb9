/*
 * Reads the font file into a table, and sets pattern cells in the store and on screen together; a
 * cell set while the program state's font is empty shows only background.
 */
#include "glyphs/draw_glyphs.h"
#include "platform/program.h"
#include "platform/services.h"
#include "state/program_state.h"

namespace glyphs {

state::FontTable load_font_table() {
    state::FontTable table;
    table.bytes.resize(state::font_table_bytes);
    const platform::FileHandle file = platform::open_file(platform::font_dos_path);
    const std::size_t got = platform::read_file(file, table.bytes);
    // Cut to the bytes read: draw_glyphs takes rows past the end as blank.
    table.bytes.resize(got);
    platform::close_file(file);
    return table;
}

void set_cell(std::int16_t row, std::int16_t column, std::int16_t value) {
    state::ProgramState& s = state::program_state();
    s.cells.store(row, column, value);
    const std::string text = platform::character(value + state::value_of_code_offset);
    // Cells count from 1, pixels and bytes from 0: row 1, column 1 draws at pixel row 0, byte
    // column 0.
    draw_glyphs(text, s.font, platform::colour::light_cyan, platform::colour::blue,
                static_cast<std::int16_t>(state::cell_height_px * (row - 1)),
                static_cast<std::int16_t>(column - 1));
}

}  // namespace glyphs
