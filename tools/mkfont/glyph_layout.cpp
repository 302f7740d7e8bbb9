#include "tools/mkfont/glyph_layout.h"

#include <unordered_map>
#include <unordered_set>

#include "tools/mkfont/box_drawing.h"
#include "tools/mkfont/refusal.h"

namespace mkfont {
namespace {

using GlyphOf = std::unordered_map<char32_t, std::size_t>;

GlyphOf first_named_glyphs(const ConsoleFont& font) {
    GlyphOf glyph_of;
    for (std::size_t glyph = 0; glyph < font.names.size(); ++glyph)
        for (const char32_t character : font.names[glyph]) glyph_of.try_emplace(character, glyph);
    return glyph_of;
}

// Each glyph belongs to the first character of the code page its entry names; the others
// the entry names are folded onto that character's shape, as Linux console fonts fold the
// double box lines onto the single ones.
GlyphOf own_glyphs(const ConsoleFont& font, const std::unordered_set<char32_t>& wanted) {
    GlyphOf glyph_of;
    for (std::size_t glyph = 0; glyph < font.names.size(); ++glyph)
        for (const char32_t character : font.names[glyph]) {
            const char32_t shape = same_shape_as(character);
            if (!wanted.count(shape)) continue;
            glyph_of.try_emplace(shape, glyph);
            break;
        }
    return glyph_of;
}

}  // namespace

void check_glyph_size(const NamedFont& font, int rows) {
    if (font.font.width != glyph_width || font.font.height != rows)
        throw Refusal(font.name + ": the font's glyphs are " + std::to_string(font.font.width) +
                      " x " + std::to_string(font.font.height) + " pixels, not " +
                      std::to_string(glyph_width) + " x " + std::to_string(rows));
}

CodeGlyphs glyphs_at_codes(std::span<const NamedFont> fonts, const CodeCharacters& characters,
                           int rows, GlyphChoice choice) {
    const bool own = choice == GlyphChoice::own_shape;
    std::unordered_set<char32_t> wanted;
    for (const char32_t character : characters)
        if (character) wanted.insert(same_shape_as(character));
    std::vector<GlyphOf> glyph_of;
    for (const NamedFont& font : fonts) {
        check_glyph_size(font, rows);
        glyph_of.push_back(own ? own_glyphs(font.font, wanted) : first_named_glyphs(font.font));
    }

    CodeGlyphs glyphs;
    glyphs.rows.assign(code_count, std::vector<std::uint8_t>(rows, 0));
    glyphs.codes_from_font.resize(fonts.size());
    // Code 0 stays blank: it shows nothing on the PC either.
    for (int code = 1; code < code_count; ++code) {
        const char32_t character = characters[code];
        const char32_t key = own ? same_shape_as(character) : character;
        bool found = false;
        for (std::size_t font = 0; character && font < fonts.size() && !found; ++font) {
            const auto glyph = glyph_of[font].find(key);
            if (glyph == glyph_of[font].end()) continue;
            const auto bitmap = fonts[font].font.glyph(glyph->second);
            glyphs.rows[code].assign(bitmap.begin(), bitmap.end());
            glyphs.codes_from_font[font].push_back(code);
            found = true;
        }
        if (found) continue;
        if (const auto drawn = own ? box_drawing_rows(character, rows) : std::nullopt) {
            glyphs.rows[code] = *drawn;
            glyphs.codes_drawn.push_back(code);
            continue;
        }
        glyphs.codes_without_glyph.push_back(code);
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
