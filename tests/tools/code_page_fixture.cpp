/*
 * Builds console fonts for code page 852 and, from the same row patterns, the font file they
 * should turn into. The character table gives each code its Unicode character, and the row formula
 * gives it a bitmap. Both the glyph list and the expected file draw on these, so a test compares
 * the maker's output with bytes worked out separately.
 */
#include "tests/tools/code_page_fixture.h"

#include <fstream>
#include <iterator>

namespace tools_tests {
namespace {

constexpr std::u32string_view pc_symbols = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::u32string_view upper_half =
    U"ÇüéâäůćçłëŐőîŹÄĆÉĹĺôöĽľŚśÖÜŤťŁ×čáíóúĄąŽžĘę¬źČş«»░▒▓│┤ÁÂĚŞ╣║╗╝Żż┐"
    U"└┴┬├─┼Ăă╚╔╩╦╠═╬¤đĐĎËďŇÍÎě┘┌█▄ŢŮ▀ÓßÔŃńňŠšŔÚŕŰýÝţ´\u00AD˝˛ˇ˘§÷¸°¨˙űŘř■\u00A0";
// A character lost from either table would shift the codes after it, so the lengths are checked
// when compiling.
static_assert(pc_symbols.size() == 32 && upper_half.size() == 128);
constexpr int no_break_space_code = 0xFF;
constexpr int soft_hyphen_code = 0xF0;
constexpr int second_section_sign_code = 0xF5;

// The code whose glyph a code shares in the fixture.
int glyph_code(int code) {
    switch (code) {
        case no_break_space_code:
            return ' ';
        case soft_hyphen_code:
            return '-';
        case second_section_sign_code:
            return 21;
        default:
            return code;
    }
}

}  // namespace

char32_t code_page_852_character(int code) {
    // Code 0 has no character; the space that opens the symbol table only keeps the index equal to
    // the code.
    if (code < 32) return code ? pc_symbols[code] : 0;
    if (code == 127) return U'⌂';
    if (code < 128) return static_cast<char32_t>(code);
    return upper_half[code - 128];
}

std::vector<std::uint8_t> rows_for_code(int code, int height) {
    std::vector<std::uint8_t> rows;
    // The set top bit keeps each row from being blank. Code 65 starts with 455 & 0x7F = 0x47, so
    // 0xC7, and its next row is 0xD4.
    for (int r = 0; r < height; ++r)
        rows.push_back(static_cast<std::uint8_t>(((code * 7 + r * 13) & 0x7F) | 0x80));
    return rows;
}

std::vector<FixtureGlyph> code_page_glyphs(const std::u32string& without,
                                           const std::map<char32_t, char32_t>& folded) {
    std::vector<FixtureGlyph> glyphs;
    std::map<char32_t, std::size_t> glyph_of;
    for (int code = 1; code < 256; ++code) {
        const char32_t character = code_page_852_character(code);
        if (glyph_code(code) != code || without.find(character) != std::u32string::npos ||
            folded.count(character))
            continue;
        glyph_of[character] = glyphs.size();
        glyphs.push_back({rows_for_code(code), {character}, {}});
    }
    // A character skipped above has no index, and looking it up would yield 0, the first glyph. So
    // the space, the hyphen and the targets of the folded characters must not be left out.
    glyphs[glyph_of[U' ']].characters.push_back(U'\u00A0');
    glyphs[glyph_of[U'-']].characters.push_back(U'\u00AD');
    for (const auto& [character, onto] : folded)
        glyphs[glyph_of[onto]].characters.push_back(character);
    return glyphs;
}

std::vector<std::uint8_t> font_file_of(const std::map<int, std::vector<std::uint8_t>>& records) {
    // 256 records of 16 bytes, of which 8-row glyphs fill the first half; code 0 stays zero.
    std::vector<std::uint8_t> bytes(4096, 0);
    for (int code = 1; code < 256; ++code) {
        const auto given = records.find(code);
        const auto rows = given != records.end() ? given->second : rows_for_code(glyph_code(code));
        // An empty record copies nothing and so stands for a blank glyph.
        std::copy(rows.begin(), rows.end(), bytes.begin() + 16 * code);
    }
    return bytes;
}

std::vector<std::uint8_t> record_at(const std::vector<std::uint8_t>& font_file, int code) {
    if (font_file.size() < 16u * (code + 1)) return {};
    return {font_file.begin() + 16 * code, font_file.begin() + 16 * code + 8};
}

ToolRun mkfont(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
    return run_tool(MKFONT_PROGRAM, folder, arguments);
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tools_tests
