#include "tools/mkfont/glyph_layout.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "tools/mkfont/refusal.h"

namespace mkfont {
namespace {

enum class Line { single, double_ };

// Which of the cell's four edges the character's lines reach.
struct Arms {
    char32_t character;
    Line line;
    bool up, down, left, right;
};

constexpr std::array<Arms, 22> box_characters = {{
    {U'─', Line::single, false, false, true, true},
    {U'│', Line::single, true, true, false, false},
    {U'┌', Line::single, false, true, false, true},
    {U'┐', Line::single, false, true, true, false},
    {U'└', Line::single, true, false, false, true},
    {U'┘', Line::single, true, false, true, false},
    {U'├', Line::single, true, true, false, true},
    {U'┤', Line::single, true, true, true, false},
    {U'┬', Line::single, false, true, true, true},
    {U'┴', Line::single, true, false, true, true},
    {U'┼', Line::single, true, true, true, true},
    {U'═', Line::double_, false, false, true, true},
    {U'║', Line::double_, true, true, false, false},
    {U'╔', Line::double_, false, true, false, true},
    {U'╗', Line::double_, false, true, true, false},
    {U'╚', Line::double_, true, false, false, true},
    {U'╝', Line::double_, true, false, true, false},
    {U'╠', Line::double_, true, true, false, true},
    {U'╣', Line::double_, true, true, true, false},
    {U'╦', Line::double_, false, true, true, true},
    {U'╩', Line::double_, true, false, true, true},
    {U'╬', Line::double_, true, true, true, true},
}};

constexpr int cell_width = 8;
// A single vertical line is two pixels wide, as in the PC's own fonts, so that drawn lines
// meet the font's; a single horizontal line is one row, the cell's middle one.
constexpr int vertical_line_first_column = 3;
constexpr int vertical_line_last_column = 4;
// Doubled lines stand either side of where the single line runs.
constexpr int double_vertical_first_column = 2;
constexpr int double_vertical_last_column = 5;

std::uint8_t column_bit(int column) {
    return static_cast<std::uint8_t>(0x80 >> column);
}

std::vector<std::uint8_t> single_lines(const Arms& arms, int rows) {
    std::vector<std::uint8_t> glyph(rows, 0);
    const int middle = rows / 2;
    const std::uint8_t vertical =
        column_bit(vertical_line_first_column) | column_bit(vertical_line_last_column);
    for (int row = 0; row < rows; ++row)
        if ((arms.up && row <= middle) || (arms.down && row >= middle)) glyph[row] |= vertical;
    for (int column = 0; column < cell_width; ++column)
        if ((arms.left && column <= vertical_line_last_column) ||
            (arms.right && column >= vertical_line_first_column))
            glyph[middle] |= column_bit(column);
    return glyph;
}

// Doubled lines are the outline of a broad band along each arm: a pixel of the band is drawn
// where a neighbour lies outside it. The band goes on past the cell's edges, so that lines
// run on into the next cell rather than closing there.
std::vector<std::uint8_t> double_lines(const Arms& arms, int rows) {
    const int middle = rows / 2;
    const int band_top = middle - 1;
    const int band_bottom = middle + 1;
    auto in_band = [&](int row, int column) {
        const bool across = row >= band_top && row <= band_bottom;
        const bool along =
            column >= double_vertical_first_column && column <= double_vertical_last_column;
        return (across && along) || (arms.up && along && row <= band_bottom) ||
               (arms.down && along && row >= band_top) ||
               (arms.left && across && column <= double_vertical_last_column) ||
               (arms.right && across && column >= double_vertical_first_column);
    };
    std::vector<std::uint8_t> glyph(rows, 0);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < cell_width; ++column) {
            if (!in_band(row, column)) continue;
            bool edge = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) edge |= !in_band(row + dr, column + dc);
            if (edge) glyph[row] |= column_bit(column);
        }
    return glyph;
}

// The 8-pixel-wide rows of `character` in a cell `rows` high when it is one of the box-drawing
// characters whose lines are all single or all double; nothing for any other character.
std::optional<std::vector<std::uint8_t>> box_drawing_rows(char32_t character, int rows) {
    for (const Arms& arms : box_characters)
        if (arms.character == character)
            return arms.line == Line::single ? single_lines(arms, rows) : double_lines(arms, rows);
    return std::nullopt;
}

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

namespace {

std::string hex_byte(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
    return text;
}

std::string code_point(char32_t character) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
    return text;
}

bool missing(const CodeGlyphs& glyphs, int code) {
    return std::find(glyphs.codes_without_glyph.begin(), glyphs.codes_without_glyph.end(), code) !=
           glyphs.codes_without_glyph.end();
}

// One glyph's rows, with its code and the character it shows in a comment.
std::string glyph_line(const std::vector<std::uint8_t>& rows, int code, char32_t character,
                       bool not_in_font) {
    std::string line = "    {{";
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (row) line += ", ";
        line += hex_byte(rows[row]);
    }
    line += "}},  // " + hex_byte(static_cast<unsigned>(code));
    if (character) line += " " + code_point(character);
    if (character && not_in_font) line += ", not in the font";
    return line + "\n";
}

}  // namespace

namespace {

// What tells one committed glyph table from the other.
struct GlyphTable {
    const char* description;  // the comment's first line: what the glyphs are
    const char* header;
    const char* name_space;
    const char* definition;  // the table's type and name
};

std::string glyph_table_source(const CodeGlyphs& glyphs, const CodeCharacters& characters,
                               const SourceOrigin& origin, const GlyphTable& table) {
    // Written as it stands; the formatter is kept off it so that a remake matches.
    std::string text = "// clang-format off\n";
    text += "// Generated by trelunax-mkfont; do not edit.\n";
    text += std::string("// ") + table.description + "\n";
    text += "// console font " + origin.font_path + "\n";
    if (!origin.font_note.empty()) text += "// (" + origin.font_note + ")\n";
    text += "// Remake it from the top of the source tree with:\n";
    text += "//   " + origin.remake_command + "\n";
    text += std::string("#include \"") + table.header + "\"\n\n";
    text += std::string("namespace ") + table.name_space + " {\n\n";
    text += std::string("const ") + table.definition + " = {{\n";
    for (int code = 0; code < code_count; ++code)
        text += glyph_line(glyphs.rows[code], code, characters[code], missing(glyphs, code));
    text += "}};\n\n";
    text += std::string("}  // namespace ") + table.name_space + "\n";
    text += "// clang-format on\n";
    return text;
}

}  // namespace

std::string display_font_source(const CodeGlyphs& glyphs, const CodeCharacters& characters,
                                const SourceOrigin& origin) {
    return glyph_table_source(
        glyphs, characters, origin,
        {"The adapter's 8 x 14 glyphs for code page 852, taken through iconv from the",
         "platform/vga/display_font.h", "platform", "DisplayFont display_font_8x14"});
}

std::string kept_font_source(const CodeGlyphs& glyphs, const CodeCharacters& characters,
                             const SourceOrigin& origin) {
    return glyph_table_source(glyphs, characters, origin,
                              {"The font file's 8 x 8 glyphs for code page 852, kept for where "
                               "none can be made, from the",
                               "tools/mkfont/kept_font.h", "mkfont", "KeptFont kept_font"});
}

}  // namespace mkfont
