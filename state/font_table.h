#pragma once
// The font table: the bytes of the font file as read, 256 glyph records of 16 bytes when
// the file is complete. Glyph row r of code c is byte 16 * c + r; a row beyond the end of a
// short table is drawn as no pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace state {

inline constexpr std::size_t glyph_record_bytes = 16;
inline constexpr std::size_t font_table_bytes = 256 * glyph_record_bytes;
inline constexpr int glyph_rows_drawn = 8;

struct FontTable {
    std::vector<std::uint8_t> bytes;
};

}  // namespace state
