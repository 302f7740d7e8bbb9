#pragma once
// Draws characters as opaque 8 x 8 cells straight into the four planes of the frame buffer,
// programming the Map Mask and the Bit Mask itself.
#include <cstdint>
#include <string_view>

#include "glyphs/font_table.h"

namespace glyphs {

// Whether the drawing routine has made its one-time preparation.
struct BlitterState {
    bool prepared = false;
};

void draw_glyphs(std::string_view text, const FontTable& font, std::int16_t foreground,
                 std::int16_t background, std::int16_t pixel_row, std::int16_t byte_column);

}  // namespace glyphs
