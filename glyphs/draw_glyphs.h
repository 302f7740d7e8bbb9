#pragma once
// Characters on the 640 x 480 screen: the font table they are drawn from, the blitter that
// draws them as opaque 8 x 8 cells straight into the four planes of the frame buffer
// (programming the Map Mask and the Bit Mask itself), and the cells of the growing pattern.
#include <cstdint>
#include <string_view>

#include "state/program_state.h"

namespace glyphs {

// Reads "fonty\kamenic8.fon" below the working folder, once, up to 4096 bytes.
state::FontTable load_font_table();

void draw_glyphs(std::string_view text, const state::FontTable& font, std::int16_t foreground,
                 std::int16_t background, std::int16_t pixel_row, std::int16_t byte_column);

// Stores the value and draws its character, light cyan on blue, in the cell.
void set_cell(std::int16_t row, std::int16_t column, std::int16_t value);

}  // namespace glyphs
