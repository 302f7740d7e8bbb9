#pragma once
// A key string: empty, one character code, or code 0 followed by a scan code. std::string
// compares its bytes as unsigned codes, the shorter of two prefixes first.
#include <string>

namespace platform {

using KeyString = std::string;

inline KeyString extended_key(unsigned char scan_code) {
    return KeyString{'\0', static_cast<char>(scan_code)};
}
inline KeyString character_key(unsigned char code) {
    return KeyString(1, static_cast<char>(code));
}

namespace scan {
inline constexpr unsigned char f1 = 59;
inline constexpr unsigned char f10 = 68;
inline constexpr unsigned char home = 71;
inline constexpr unsigned char up = 72;
inline constexpr unsigned char page_up = 73;
inline constexpr unsigned char left = 75;
inline constexpr unsigned char right = 77;
inline constexpr unsigned char end = 79;
inline constexpr unsigned char down = 80;
inline constexpr unsigned char page_down = 81;
inline constexpr unsigned char insert = 82;
inline constexpr unsigned char del = 83;
inline constexpr unsigned char shift_tab = 15;
}  // namespace scan

namespace code {
inline constexpr unsigned char backspace = 8;
inline constexpr unsigned char tab = 9;
inline constexpr unsigned char line_feed = 10;
inline constexpr unsigned char enter = 13;
inline constexpr unsigned char esc = 27;
inline constexpr unsigned char ctrl_backspace = 127;
}  // namespace code

}  // namespace platform
