#pragma once
// UTF-8, the text of the hosts' keyboards, clipboards and the screen's text, and the
// characters the keyboard takes from it.
#include <string>
#include <string_view>

namespace platform::keyboard {

// What a sequence that is no UTF-8 stands for.
inline constexpr char32_t replacement_character = 0xFFFD;

// Each byte that begins no whole sequence becomes one replacement character.
std::u32string utf8_decoded(std::string_view utf8);

void append_utf8(std::string& out, char32_t character);

}  // namespace platform::keyboard
