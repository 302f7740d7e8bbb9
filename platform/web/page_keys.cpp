#include "platform/web/page_keys.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/keyboard/bios_keyboard.h"
#include "platform/web/cp852_codes.h"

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
    if (code.size() <= prefix.size() || !code.starts_with(prefix)) return -1;
    int value = 0;
    for (const char c : code.substr(prefix.size())) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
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
    if (const int index = number_after(key.code, function_prefix, 1, function_key_count);
        index >= 0) {
        const auto with = alt     ? FunctionShift::alt
                          : ctrl  ? FunctionShift::ctrl
                          : shift ? FunctionShift::shift
                                  : FunctionShift::plain;
        return function_key(index, with);
    }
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
    if (key.character == 0) {
        const auto moves = navigation(key.code);
        return moves ? navigation_key(*moves, ctrl ? CtrlHeld::yes : CtrlHeld::no) : KeyString{};
    }
    if (ctrl) return ctrl_key(key);
    const auto typed = cp852_code(key.character);
    return typed ? character_key(*typed) : KeyString{};
}

bool holds_the_program(const PageKey& key) {
    return key.code == "Pause" && !(key.modifiers & ctrl_held);
}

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
    if (key.modifiers & alt_held) {
        if (const int digit = keypad_digit(key.code); digit >= 0) {
            alt_keypad_.add_digit(digit);
            return;
        }
    }
    const KeyString key_string = key_string_for(key);
    if (!key_string.empty()) keys.push(key_string);
}

void PageKeyboard::key_up(const PageKey& key, KeyBuffer& keys) {
    if (key.code != "AltLeft" && key.code != "AltRight") return;
    if (const auto typed = alt_keypad_.take()) keys.push(character_key(*typed));
}

}  // namespace platform::web
