/*
 * Reads the font file into a table whose size tells how much was there.
 */
#include "glyphs/font_table.h"
#include "platform/services.h"

namespace glyphs {

inline constexpr const char* font_file_path = "fonty\\kamenic8.fon";

FontTable load_font_table() {
    FontTable table;
    table.bytes.resize(font_table_bytes);
    const platform::FileHandle file = platform::open_file(font_file_path);
    const std::size_t got = platform::read_file(file, table.bytes);
    // glyph_row checks against this size and returns 0 beyond it.
    table.bytes.resize(got);
    platform::close_file(file);
    return table;
}

}  // namespace glyphs
