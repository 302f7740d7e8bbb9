#pragma once
// The adapter's own 8 x 14 character shapes for the 640 x 350 mode, code page 852.
#include <array>
#include <cstdint>

namespace platform {

inline constexpr int display_glyph_height = 14;

using DisplayFont = std::array<std::array<std::uint8_t, display_glyph_height>, 256>;

extern const DisplayFont display_font_8x14;

}  // namespace platform
