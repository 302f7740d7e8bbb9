#pragma once
// Laying out a console font's glyphs at the codes of a code page.
#include <array>
#include <cstdint>
#include <vector>

#include "tools/mkfont/code_page.h"
#include "tools/mkfont/console_font.h"

namespace mkfont {

inline constexpr int glyph_width = 8;
inline constexpr int font_file_rows = 8;
inline constexpr int font_file_record_bytes = 16;
inline constexpr int display_font_rows = 14;

struct CodeGlyphs {
    std::vector<std::vector<std::uint8_t>> rows;  // rows[code][row], one byte a row
    std::vector<int> codes_without_glyph;         // left blank; code 0 is blank by design
};

// The glyph of each code's character; 0 rows where the font has no glyph for it. The font
// must be 8 pixels wide and `rows` high, else a Refusal.
CodeGlyphs glyphs_at_codes(const ConsoleFont& font,
                           const std::array<char32_t, code_count>& characters, int rows);

// The font file's layout: 256 records of 16 bytes, 8 glyph rows then 8 zero bytes.
std::vector<std::uint8_t> font_file_bytes(const CodeGlyphs& glyphs);

}  // namespace mkfont
