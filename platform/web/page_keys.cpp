/*
 * Turns the page's key events into the key strings pushed into the program's key buffer. key_down
 * first settles whether Pause holds the program, then gathers keypad digits typed under Alt, and
 * passes what is left to key_string_for. That tries function keys, Alt, the keys with fixed codes,
 * keys that type nothing, Ctrl, and last plain characters through cp852_code. An empty key string
 * means the key has no meaning here, and nothing is pushed. A character gathered under Alt reaches
 * the buffer only when key_up sees Alt released.
 */
#include "platform/web/page_keys.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/keyboard/bios_keyboard.h"

namespace platform::web {
namespace {

using namespace bios;
using namespace std::string_view_literals;

constexpr std::string_view letter_prefix = "Key";
constexpr std::string_view digit_prefix = "Digit";
constexpr std::string_view keypad_digit_prefix = "Numpad";
constexpr std::string_view function_prefix = "F";
constexpr int decimal_digits = 10;

// The number a code like "Digit4" or "F10" ends with, when it lies in first..first+count-1:
// its place in that range, else -1.
int number_after(std::string_view code, std::string_view prefix, int first, int count) {
    // A bare prefix has to fail here: with no digits the loop would leave 0, which passes as a
    // digit where the range starts at 0.
    if (code.size() <= prefix.size() || !code.starts_with(prefix)) return -1;
    int value = 0;
    for (const char c : code.substr(prefix.size())) {
        // Codes such as NumpadEnter and Fn share a prefix with numbered keys and drop out at their
        // first letter.
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    // F10 with first 1 gives place 9; Digit4 with first 0 gives 4.
    return value >= first && value < first + count ? value - first : -1;
}

// The letter of a code "KeyA" .. "KeyZ" as 0..25; -1 for another.
int letter_index(std::string_view code) {
    if (code.size() != letter_prefix.size() + 1 || !code.starts_with(letter_prefix)) return -1;
    const char letter = code.back();
    return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}

// The grey keys move whatever NumLock says; the keypad's keys move only when the browser
// says they type nothing (NumLock off, or Shift held with it on).
constexpr std::array<std::pair<std::string_view, Navigation>, 20> navigation_keys = {{
    {"Home"sv, home_key},       {"ArrowUp"sv, up_key},           {"PageUp"sv, page_up_key},
    {"ArrowLeft"sv, left_key},  {"ArrowRight"sv, right_key},     {"End"sv, end_key},
    {"ArrowDown"sv, down_key},  {"PageDown"sv, page_down_key},   {"Insert"sv, insert_key},
    {"Delete"sv, delete_key},   {"Numpad7"sv, home_key},         {"Numpad8"sv, up_key},
    {"Numpad9"sv, page_up_key}, {"Numpad4"sv, left_key},         {"Numpad6"sv, right_key},
    {"Numpad1"sv, end_key},     {"Numpad2"sv, down_key},         {"Numpad3"sv, page_down_key},
    {"Numpad0"sv, insert_key},  {"NumpadDecimal"sv, delete_key},
}};

std::optional<Navigation> navigation(std::string_view code) {
    for (const auto& [name, keys] : navigation_keys)
        if (name == code) return keys;
    return std::nullopt;
}

// Works from the key's place alone, not from the character it types. Letters go through a table
// because scan codes follow the keyboard's rows, not the alphabet. For digits, 1 gives (1 + 9) %
// 10 = 0, so alt_1 itself, and 0 gives 9, the last of the ten.
KeyString alt_key(std::string_view code) {
    if (const int letter = letter_index(code); letter >= 0)
        return extended_key(letter_scan_codes[letter]);
    // Digit1..Digit9 then Digit0, as on the keyboard.
    if (const int digit = number_after(code, digit_prefix, 0, decimal_digits); digit >= 0)
        return extended_key(
            static_cast<unsigned char>(alt_1 + (digit + decimal_digits - 1) % decimal_digits));
    if (code == "Minus") return extended_key(alt_minus);
    if (code == "Equal") return extended_key(alt_equals);
    return {};
}

struct CtrlSymbol {
    char32_t character;
    std::string_view code;
    unsigned char typed;  // a character code, or with none_typed the NUL key
};
// Doubles as the mark for the NUL key, so the table cannot hold a plain character code 0.
constexpr unsigned char none_typed = 0;

// Ctrl with the keys of [ \ ] ^ _ gives the codes that follow the letters' (Esc for [), and
// Ctrl with 2 (@) the NUL key.
constexpr std::array<CtrlSymbol, 6> ctrl_symbols = {{
    {U'[', "BracketLeft"sv, code::esc},
    {U'\\', "Backslash"sv, 28},
    {U']', "BracketRight"sv, 29},
    {U'6', "Digit6"sv, 30},
    {U'-', "Minus"sv, 31},
    {U'2', "Digit2"sv, none_typed},
}};

KeyString ctrl_symbol(const CtrlSymbol& symbol) {
    return symbol.typed == none_typed ? extended_key(ctrl_2_scan_code)
                                      : character_key(symbol.typed);
}

// Ctrl with a letter gives its place in the alphabet. The key of the layout in use counts
// first, else the key at that place on the PC's keyboard.
KeyString ctrl_key(const PageKey& key) {
    const char32_t c = key.character;
    if (c >= U'a' && c <= U'z') return ctrl_letter(static_cast<int>(c - U'a'));
    if (c >= U'A' && c <= U'Z') return ctrl_letter(static_cast<int>(c - U'A'));
    // Characters are tried before places: on a layout where the KeyQ place types a, Ctrl gives the
    // code for A, while a letter outside a to z falls through to the place of its key.
    for (const CtrlSymbol& symbol : ctrl_symbols)
        if (c == symbol.character) return ctrl_symbol(symbol);
    if (const int letter = letter_index(key.code); letter >= 0) return ctrl_letter(letter);
    for (const CtrlSymbol& symbol : ctrl_symbols)
        if (key.code == symbol.code) return ctrl_symbol(symbol);
    return {};
}

int keypad_digit(std::string_view code) {
    return number_after(code, keypad_digit_prefix, 0, decimal_digits);
}

}  // namespace

KeyString key_string_for(const PageKey& key) {
    const bool alt = key.modifiers & alt_held;
    const bool ctrl = key.modifiers & ctrl_held;
    const bool shift = key.modifiers & shift_held;
    // Function keys come first because they have a form for each modifier. With several held, Alt
    // wins over Ctrl and Ctrl over Shift.
    if (const int index = number_after(key.code, function_prefix, 1, function_key_count);
        index >= 0) {
        const auto with = alt     ? FunctionShift::alt
                          : ctrl  ? FunctionShift::ctrl
                          : shift ? FunctionShift::shift
                                  : FunctionShift::plain;
        return function_key(index, with);
    }
    // The other keys under Alt end here, so Alt with Enter, Tab or an arrow gives nothing.
    if (alt) return alt_key(key.code);
    if (key.code == "Enter" || key.code == "NumpadEnter")
        return character_key(ctrl ? code::line_feed : code::enter);
    if (key.code == "Escape") return character_key(code::esc);
    if (key.code == "Backspace")
        return character_key(ctrl ? code::ctrl_backspace : code::backspace);
    if (key.code == "Tab") {
        if (ctrl) return {};
        return shift ? extended_key(scan::shift_tab) : character_key(code::tab);
    }
    // Keypad 7 arrives with character 0 when it moves and with a character when it types, so this
    // test picks Home or the digit. It has to precede the Ctrl branch, or Ctrl with an arrow would
    // match nothing in ctrl_key and be lost.
    if (key.character == 0) {
        const auto moves = navigation(key.code);
        return moves ? navigation_key(*moves, ctrl ? CtrlHeld::yes : CtrlHeld::no) : KeyString{};
    }
    if (ctrl) return ctrl_key(key);
    const auto typed = cp852_code(key.character);
    return typed ? character_key(*typed) : KeyString{};
}

// Ctrl with Pause is left out, so it does not start a hold, and during one it ends the hold as an
// ordinary key does.
bool holds_the_program(const PageKey& key) {
    return key.code == "Pause" && !(key.modifiers & ctrl_held);
}

// Asked during a hold, so that pressing Shift or Alt on the way to another key does not end it.
bool is_modifier(std::string_view code) {
    constexpr std::array<std::string_view, 13> modifiers = {
        "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft",
        "AltRight",  "MetaLeft",   "MetaRight",   "AltGraph",     "CapsLock",
        "NumLock",   "ScrollLock", "Fn"};
    return std::find(modifiers.begin(), modifiers.end(), code) != modifiers.end();
}

void PageKeyboard::key_down(const PageKey& key, KeyBuffer& keys) {
    if (holding_) {
        // Pause again, or its auto-repeat, holds on; another key ends the hold and is gone.
        if (!is_modifier(key.code) && !holds_the_program(key)) holding_ = false;
        return;
    }
    if (holds_the_program(key)) {
        holding_ = true;
        return;
    }
    // Has to come before key_string_for, which gives an empty string for keypad digits under Alt,
    // so the digit would be lost.
    if (key.modifiers & alt_held) {
        if (const int digit = keypad_digit(key.code); digit >= 0) {
            alt_keypad_.add_digit(digit);
            return;
        }
    }
    const KeyString key_string = key_string_for(key);
    if (!key_string.empty()) keys.push(key_string);
}

// Either Alt key finishes the number, and its release is handled during a hold too.
void PageKeyboard::key_up(const PageKey& key, KeyBuffer& keys) {
    if (key.code != "AltLeft" && key.code != "AltRight") return;
    if (const auto typed = alt_keypad_.take()) keys.push(character_key(*typed));
}

namespace {

constexpr char32_t first_printable = 0x20;
constexpr char32_t ascii_delete = 0x7F;
constexpr int first_upper_code = 128;

// Codes 128 to 255.
constexpr std::array<char32_t, 128> upper_half = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7, 0x0142, 0x00EB, 0x0150, 0x0151,
    0x00EE, 0x0179, 0x00C4, 0x0106, 0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x0104, 0x0105, 0x017D, 0x017E, 0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A, 0x015E, 0x2563, 0x2551, 0x2557,
    0x255D, 0x017B, 0x017C, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x0111, 0x0110, 0x010E, 0x00CB,
    0x010F, 0x0147, 0x00CD, 0x00CE, 0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161, 0x0154, 0x00DA, 0x0155, 0x0170,
    0x00FD, 0x00DD, 0x0163, 0x00B4, 0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};

}  // namespace

std::optional<unsigned char> cp852_code(char32_t character) {
    // 0x20 to 0x7E stand for themselves. Control characters and 0x7F fail this test and are not in
    // the table either, so they end as nothing.
    if (character >= first_printable && character < ascii_delete)
        return static_cast<unsigned char>(character);
    const auto found = std::find(upper_half.begin(), upper_half.end(), character);
    if (found == upper_half.end()) return std::nullopt;
    // U+00E9 is at place 2, so its code is 130.
    return static_cast<unsigned char>(first_upper_code + (found - upper_half.begin()));
}

}  // namespace platform::web
