#pragma once
// A console font in the PSF 1 or PSF 2 layout: its glyph bitmaps and its Unicode table (its
// file is read by font_file.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/mkfont/code_page.h"

namespace mkfont {

struct ConsoleFont {
    int width = 0;
    int height = 0;
    std::size_t glyph_bytes = 0;  // height rows of (width + 7) / 8 bytes
    std::vector<std::uint8_t> bitmaps;
    // The characters each glyph shows, in the order its table entry names them.
    std::vector<std::vector<char32_t>> names;

    std::size_t glyph_count() const { return glyph_bytes ? bitmaps.size() / glyph_bytes : 0; }
    std::span<const std::uint8_t> glyph(std::size_t index) const {
        return std::span(bitmaps).subspan(index * glyph_bytes, glyph_bytes);
    }
};

// Refuses (Refusal) what is not a complete PSF font with a Unicode table. A font without a
// table is taken as laid out in `layout` when one is given: glyph n shows the character of
// code n.
ConsoleFont parse_console_font(std::span<const std::uint8_t> bytes,
                               const CodeCharacters* layout = nullptr);

}  // namespace mkfont
