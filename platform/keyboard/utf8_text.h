#pragma once
// UTF-8, the text of the hosts' keyboards, clipboards and the screen's text, and the
// characters the keyboard takes from it.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::keyboard {

// What a sequence that is no UTF-8 stands for.
inline constexpr char32_t replacement_character = 0xFFFD;

// Each byte that begins no whole sequence becomes one replacement character.
std::u32string utf8_decoded(std::string_view utf8);

void append_utf8(std::string& out, char32_t character);

// The length of the well-formed UTF-8 sequence at the start of the text (no overlong form,
// no surrogate, nothing past U+10FFFF), 0 when there is none.
std::size_t utf8_sequence_length(std::string_view text);

}  // namespace platform::keyboard
