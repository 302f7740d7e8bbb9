/*
 * Turns one event from the page into the keyboard events the program understands. The event's code
 * string picks the key, trying letters, digits, keypad digits and function keys by rule before a
 * table of names, and its modifier bits are translated into held flags. The event's kind then
 * decides which events go out, from none to two. Nothing is remembered between calls, so the order
 * of events is entirely the caller's.
 */
#include "platform/web/page_keys.h"

#include <array>
#include <utility>

namespace platform::web {
namespace {

using keyboard::PcKey;
using namespace std::string_view_literals;

constexpr std::string_view letter_prefix = "Key";
constexpr std::string_view digit_prefix = "Digit";
constexpr std::string_view keypad_digit_prefix = "Numpad";
constexpr std::string_view function_prefix = "F";
constexpr int decimal_digits = 10;
constexpr int function_keys = 12;

// Relies on PcKey listing the keys of a range one after another: reordering its letters, digits,
// keypad digits or function keys would give wrong keys here.
PcKey offset_key(PcKey first, int offset) {
    return static_cast<PcKey>(static_cast<int>(first) + offset);
}

// The number a code like "Digit4" or "F10" ends with, when it lies in first..first+count-1:
// its place in that range, else -1.
int number_after(std::string_view code, std::string_view prefix, int first, int count) {
    // A bare prefix is refused, since with no digits the value would stay 0 and "Digit" would pass
    // for "Digit0".
    if (code.size() <= prefix.size() || !code.starts_with(prefix)) return -1;
    int value = 0;
    for (const char c : code.substr(prefix.size())) {
        // One character that is no digit rejects the code, so "NumpadEnter" and "Fn" fall through
        // to the table of names.
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    // "F10" with first 1 and count 12 reads as 10 and gives place 9; "F13" gives -1.
    return value >= first && value < first + count ? value - first : -1;
}

// The size must match the entries: a larger one would leave entries with an empty name, which an
// empty code would match. Both Shift keys share one PcKey, as do both Ctrl keys, while the right
// Alt is kept apart as AltGr.
constexpr std::array<std::pair<std::string_view, PcKey>, 39> named_keys = {{
    {"Minus"sv, PcKey::minus},
    {"Equal"sv, PcKey::equals},
    {"BracketLeft"sv, PcKey::left_bracket},
    {"Backslash"sv, PcKey::backslash},
    {"BracketRight"sv, PcKey::right_bracket},
    {"Enter"sv, PcKey::enter},
    {"NumpadEnter"sv, PcKey::keypad_enter},
    {"Escape"sv, PcKey::escape},
    {"Backspace"sv, PcKey::backspace},
    {"Tab"sv, PcKey::tab},
    {"Space"sv, PcKey::space},
    {"Home"sv, PcKey::home},
    {"ArrowUp"sv, PcKey::up},
    {"PageUp"sv, PcKey::page_up},
    {"ArrowLeft"sv, PcKey::left},
    {"ArrowRight"sv, PcKey::right},
    {"End"sv, PcKey::end},
    {"ArrowDown"sv, PcKey::down},
    {"PageDown"sv, PcKey::page_down},
    {"Insert"sv, PcKey::insert},
    {"Delete"sv, PcKey::del},
    {"NumpadDecimal"sv, PcKey::keypad_decimal},
    {"Pause"sv, PcKey::pause},
    {"PrintScreen"sv, PcKey::print_screen},
    {"ShiftLeft"sv, PcKey::shift},
    {"ShiftRight"sv, PcKey::shift},
    {"ControlLeft"sv, PcKey::ctrl},
    {"ControlRight"sv, PcKey::ctrl},
    {"AltLeft"sv, PcKey::alt},
    {"AltRight"sv, PcKey::alt_gr},
    {"AltGraph"sv, PcKey::alt_gr},
    {"MetaLeft"sv, PcKey::system},
    {"MetaRight"sv, PcKey::system},
    {"OSLeft"sv, PcKey::system},
    {"OSRight"sv, PcKey::system},
    {"Fn"sv, PcKey::system},
    {"CapsLock"sv, PcKey::caps_lock},
    {"NumLock"sv, PcKey::num_lock},
    {"ScrollLock"sv, PcKey::scroll_lock},
}};

// The top row starts at 1, so its digits are rotated: "Digit1" gives (1 + 9) % 10 = 0, the first
// place, and "Digit0" gives 9, the last.
PcKey pc_key_of(std::string_view code) {
    if (code.size() == letter_prefix.size() + 1 && code.starts_with(letter_prefix) &&
        code.back() >= 'A' && code.back() <= 'Z')
        return offset_key(PcKey::a, code.back() - 'A');
    // Digit1..Digit9 then Digit0, as on the keyboard.
    if (const int digit = number_after(code, digit_prefix, 0, decimal_digits); digit >= 0)
        return offset_key(PcKey::digit_1, (digit + decimal_digits - 1) % decimal_digits);
    // The keypad's digits count from 0, so they need no rotation.
    if (const int digit = number_after(code, keypad_digit_prefix, 0, decimal_digits); digit >= 0)
        return offset_key(PcKey::keypad_0, digit);
    if (const int index = number_after(code, function_prefix, 1, function_keys); index >= 0)
        return offset_key(PcKey::f1, index);
    for (const auto& [name, key] : named_keys)
        if (name == code) return key;
    return PcKey::other;
}

// Translated flag by flag, so the page's bit values and the keyboard's can differ; bits not named
// here are dropped.
std::uint8_t held_of(std::uint32_t modifiers) {
    return static_cast<std::uint8_t>(
        ((modifiers & shift_modifier) ? keyboard::shift_held : 0) |
        ((modifiers & ctrl_modifier) ? keyboard::ctrl_held : 0) |
        ((modifiers & alt_modifier) ? keyboard::alt_held : 0) |
        ((modifiers & alt_graph_modifier) ? keyboard::alt_gr_held : 0));
}

}  // namespace

std::vector<keyboard::KeyEvent> key_events_of(const PageEvent& event) {
    const PcKey key = pc_key_of(event.code);
    const std::uint8_t held = held_of(event.modifiers);
    switch (event.kind) {
        case key_down_event: {
            // The browser says whether the keypad types by the character it gives: it knows
            // NumLock where the page does not.
            const auto keypad =
                event.character != 0 ? keyboard::Keypad::types : keyboard::Keypad::moves;
            std::vector<keyboard::KeyEvent> events{
                keyboard::key_press(key, held, event.character, keypad)};
            // The text follows its press in the list. With Ctrl or Alt held the character goes out
            // in the press alone; AltGr does not hold it back, so modifiers 8 with a character
            // gives two events and modifiers 2 gives one.
            if (event.character != 0 && !(held & (keyboard::ctrl_held | keyboard::alt_held)))
                events.push_back(keyboard::text_typed(std::u32string(1, event.character)));
            return events;
        }
        case key_up_event:
            return {keyboard::key_release(key, held)};
        // Neither the key nor the modifiers matter here.
        case focus_lost_event:
            return {keyboard::focus_lost()};
        // An unknown kind, like no_event, gives an empty list.
        default:
            return {};
    }
}

}  // namespace platform::web
