#pragma once
// The characters of code page 852 at their codes, as the PC shows them.
#include <array>

namespace mkfont {

inline constexpr int code_count = 256;

// Character of each code; 0 (nothing to show) for code 0 and where iconv knows no character.
// Codes 1..31 and 127 are the PC's graphic symbols, not control characters.
std::array<char32_t, code_count> code_page_852_characters();

}  // namespace mkfont
