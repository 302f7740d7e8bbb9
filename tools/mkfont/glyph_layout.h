#pragma once
// Laying out console fonts' glyphs at the codes of a code page, box-drawing characters drawn by
// rule where the fonts lack them or fold the double lines onto the single ones, and the
// products made of the layout: the font file, and the display font's and the kept font's C++
// sources.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/mkfont/code_page.h"
#include "tools/mkfont/console_font.h"

namespace mkfont {

inline constexpr int glyph_width = 8;
inline constexpr int font_file_rows = 8;
inline constexpr int font_file_record_bytes = 16;
inline constexpr int display_font_rows = 14;

struct NamedFont {
    std::string name;  // as the user gave it, for messages
    ConsoleFont font;
};

enum class GlyphChoice {
    // A character takes the first glyph the first font names it by, even one the table also
    // gives other characters of the code page.
    first_named,
    // A character takes only a glyph of its own: one whose table entry names it before any
    // other character of the code page. The fonts are tried in turn; box-drawing characters
    // none has are drawn by rule.
    own_shape,
};

struct CodeGlyphs {
    std::vector<std::vector<std::uint8_t>> rows;    // rows[code][row], one byte a row
    std::vector<std::vector<int>> codes_from_font;  // for each font, the codes it gave
    std::vector<int> codes_drawn;                   // box drawing by rule
    std::vector<int> codes_without_glyph;           // left blank; code 0 is blank by design
};

// A Refusal unless the font is 8 pixels wide and `rows` high.
void check_glyph_size(const NamedFont& font, int rows);

// The glyph of each code's character, from the fonts in order (each of the right size); 0 rows
// where none has it.
CodeGlyphs glyphs_at_codes(std::span<const NamedFont> fonts, const CodeCharacters& characters,
                           int rows, GlyphChoice choice);

// The font file's layout: 256 records of 16 bytes, 8 glyph rows then 8 zero bytes.
std::vector<std::uint8_t> font_file_bytes(const CodeGlyphs& glyphs);

struct SourceOrigin {
    std::string font_path;       // where the glyphs come from
    std::string font_note;       // what is known of that font, or empty
    std::string remake_command;  // the command line that writes this file again
};

// The display's 8 x 14 font as a C++ source file of the program.
std::string display_font_source(const CodeGlyphs& glyphs, const CodeCharacters& characters,
                                const SourceOrigin& origin);

// The font file's glyphs as the C++ source of the font this tool keeps (kept_font.h).
std::string kept_font_source(const CodeGlyphs& glyphs, const CodeCharacters& characters,
                             const SourceOrigin& origin);

}  // namespace mkfont
