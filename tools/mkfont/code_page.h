#pragma once
// The characters of a PC code page at their codes, as the PC shows them, and how the tool
// names them to the user.
#include <array>
#include <string>

namespace mkfont {

inline constexpr int code_count = 256;
inline constexpr const char* program_code_page = "CP852";

using CodeCharacters = std::array<char32_t, code_count>;

// Character of each code of the code page iconv knows by `iconv_name`; 0 (nothing to show) for
// code 0 and where iconv knows no character. Codes 1..31 and 127 are the PC's graphic
// symbols, not control characters. A Refusal when iconv has no such code page.
CodeCharacters code_page_characters(const std::string& iconv_name);

// Characters drawn alike by definition: a no-break space as a space, a soft hyphen as a
// hyphen. Any other character stands for itself.
char32_t same_shape_as(char32_t character);

bool is_letter(char32_t character);

// "► U+25BA, code 16"
std::string character_at_code(char32_t character, int code);

}  // namespace mkfont
