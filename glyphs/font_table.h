#pragma once
// The font table: the bytes of the font file as read, 256 glyph records of 16 bytes when
// the file is complete. Glyph row r of code c is byte 16 * c + r.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyphs {

inline constexpr std::size_t glyph_record_bytes = 16;
inline constexpr std::size_t font_table_bytes = 256 * glyph_record_bytes;
inline constexpr int glyph_rows_drawn = 8;

struct FontTable {
    std::vector<std::uint8_t> bytes;

    // A row beyond the end of a short table is drawn as no pixels.
    std::uint8_t glyph_row(unsigned char code, int row) const {
        const std::size_t at = glyph_record_bytes * code + static_cast<std::size_t>(row);
        return at < bytes.size() ? bytes[at] : 0;
    }
};

// Reads "fonty\kamenic8.fon" below the working folder, once, up to 4096 bytes.
FontTable load_font_table();

}  // namespace glyphs
