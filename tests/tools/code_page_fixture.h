#pragma once
// Console fonts that hold every character of code page 852, for the font maker's tests, and
// what the maker should make of them.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/tools/psf_fixture.h"
#include "tests/tools/tool_run.h"

namespace tools_tests {

// What the PC shows for each code of code page 852, written out here rather than asked of
// iconv, so that the maker's conversion is checked against it.
char32_t code_page_852_character(int code);

// Rows of its own for each code, none of them blank.
std::vector<std::uint8_t> rows_for_code(int code, int height = 8);

// A glyph for each character of code page 852 but those in `without`, with rows_for_code;
// the no-break space and soft hyphen share the space's and hyphen's glyphs, and § has one
// glyph for its two codes. `folded` names characters that share the glyph of the character
// they map to, named after it, as Linux console fonts fold the double box lines.
std::vector<FixtureGlyph> code_page_glyphs(const std::u32string& without = {},
                                           const std::map<char32_t, char32_t>& folded = {});

// The font file of those glyphs: each code's rows_for_code (the no-break space, soft hyphen
// and second § those of the code they share), except where `records` says otherwise.
std::vector<std::uint8_t> font_file_of(const std::map<int, std::vector<std::uint8_t>>& records);

std::vector<std::uint8_t> record_at(const std::vector<std::uint8_t>& font_file, int code);

// The font maker run in `folder`; it refuses with mkfont_refused and writes, unless told
// otherwise, mkfont_default_output below the folder.
ToolRun mkfont(const std::filesystem::path& folder, const std::vector<std::string>& arguments);
constexpr int mkfont_refused = 2;
inline const std::filesystem::path mkfont_default_output = "fonty/kamenic8.fon";

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path);

}  // namespace tools_tests
