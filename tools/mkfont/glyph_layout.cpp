#include "tools/mkfont/glyph_layout.h"

#include <string>

#include "tools/mkfont/refusal.h"

namespace mkfont {

CodeGlyphs glyphs_at_codes(const ConsoleFont& font,
                           const std::array<char32_t, code_count>& characters, int rows) {
    if (font.width != glyph_width || font.height != rows)
        throw Refusal("the font's glyphs are " + std::to_string(font.width) + " x " +
                      std::to_string(font.height) + " pixels, not " + std::to_string(glyph_width) +
                      " x " + std::to_string(rows));
    CodeGlyphs glyphs;
    glyphs.rows.assign(code_count, std::vector<std::uint8_t>(rows, 0));
    // Code 0 stays blank: it shows nothing on the PC either.
    for (int code = 1; code < code_count; ++code) {
        const auto found = font.glyph_of.find(characters[code]);
        if (characters[code] == 0 || found == font.glyph_of.end()) {
            glyphs.codes_without_glyph.push_back(code);
            continue;
        }
        const auto bitmap = font.glyph(found->second);
        glyphs.rows[code].assign(bitmap.begin(), bitmap.end());
    }
    return glyphs;
}

std::vector<std::uint8_t> font_file_bytes(const CodeGlyphs& glyphs) {
    std::vector<std::uint8_t> bytes(code_count * font_file_record_bytes, 0);
    for (int code = 0; code < code_count; ++code)
        for (int row = 0; row < font_file_rows; ++row)
            bytes[code * font_file_record_bytes + row] = glyphs.rows[code][row];
    return bytes;
}

}  // namespace mkfont
