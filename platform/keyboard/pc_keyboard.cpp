/*
 * Translates key events into the key strings a program reads from the keyboard buffer. A press
 * gives a string for keys that type no plain character; plain characters come as text events and
 * are put in by their code page 852 codes. Between events the keyboard remembers whether Alt is
 * held, the code being typed on the keypad, a pause in force and the key that ended it. A code
 * finished by letting Alt go waits until the next press, the next text or events_done, so the host
 * must call events_done for it to arrive without further typing.
 */
#include "platform/keyboard/pc_keyboard.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform::keyboard {
namespace {

using namespace bios;

// This and within rest on the order of PcKey: a key moved or inserted inside a run there shifts
// the tables indexed here.
constexpr int index_in(PcKey key, PcKey first) {
    return static_cast<int>(key) - static_cast<int>(first);
}
constexpr bool within(PcKey key, PcKey first, PcKey last) {
    return key >= first && key <= last;
}

std::optional<Navigation> grey_navigation(PcKey key) {
    // The order must match PcKey from home to del, as the key's distance from home is the index.
    constexpr std::array<Navigation, 10> grey = {home_key,   up_key,    page_up_key, left_key,
                                                 right_key,  end_key,   down_key,    page_down_key,
                                                 insert_key, delete_key};
    if (!within(key, PcKey::home, PcKey::del)) return std::nullopt;
    return grey[index_in(key, PcKey::home)];
}

std::optional<Navigation> keypad_navigation(PcKey key) {
    // Keypad 0..9 and the point: Ins, End, Down, PgDn, Left, (5: none), Right, Home, Up,
    // PgUp, Del.
    switch (key) {
        case PcKey::keypad_7:
            return home_key;
        case PcKey::keypad_8:
            return up_key;
        case PcKey::keypad_9:
            return page_up_key;
        case PcKey::keypad_4:
            return left_key;
        case PcKey::keypad_6:
            return right_key;
        case PcKey::keypad_1:
            return end_key;
        case PcKey::keypad_2:
            return down_key;
        case PcKey::keypad_3:
            return page_down_key;
        case PcKey::keypad_0:
            return insert_key;
        case PcKey::keypad_decimal:
            return delete_key;
        default:
            return std::nullopt;
    }
}

// The grey keys move whatever NumLock says; the keypad's keys only while they do not type.
std::optional<Navigation> navigation(const KeyEvent& press) {
    if (auto grey = grey_navigation(press.key)) return grey;
    // A keypad key that types gives no movement here; its digit is left to the text event.
    if (press.keypad == Keypad::types) return std::nullopt;
    return keypad_navigation(press.key);
}

int keypad_digit(PcKey key) {
    // -1 marks a key that is no keypad digit, as 0 is a digit.
    return within(key, PcKey::keypad_0, PcKey::keypad_9) ? index_in(key, PcKey::keypad_0) : -1;
}

KeyString alt_key(PcKey key) {
    if (within(key, PcKey::a, PcKey::z))
        return extended_key(letter_scan_codes[index_in(key, PcKey::a)]);
    // The digit 0 follows 9 in PcKey, so it gives 120 + 9 = 129, just before alt_minus.
    if (within(key, PcKey::digit_1, PcKey::digit_0))
        return extended_key(static_cast<unsigned char>(alt_1 + index_in(key, PcKey::digit_1)));
    if (key == PcKey::minus) return extended_key(alt_minus);
    if (key == PcKey::equals) return extended_key(alt_equals);
    return {};
}

struct CtrlSymbol {
    char32_t character;
    PcKey key;
    KeyString typed;
};

// Ctrl with the keys of [ \ ] ^ _ gives the codes that follow the letters' (Esc for [), and
// Ctrl with 2 (@) the NUL key.
const std::array<CtrlSymbol, 6>& ctrl_symbols() {
    static const std::array<CtrlSymbol, 6> symbols = {{
        {U'[', PcKey::left_bracket, character_key(code::esc)},
        {U'\\', PcKey::backslash, character_key(28)},
        {U']', PcKey::right_bracket, character_key(29)},
        {U'6', PcKey::digit_6, character_key(30)},
        {U'-', PcKey::minus, character_key(31)},
        {U'2', PcKey::digit_2, extended_key(ctrl_2_scan_code)},
    }};
    return symbols;
}

// Ctrl with a letter gives its place in the alphabet. The key of the layout in use counts
// first, else the key at that place on the PC's keyboard.
KeyString ctrl_key(const KeyEvent& press) {
    const char32_t c = press.layout_character;
    if (c >= U'a' && c <= U'z') return ctrl_letter(static_cast<int>(c - U'a'));
    if (c >= U'A' && c <= U'Z') return ctrl_letter(static_cast<int>(c - U'A'));
    // All symbols are tried by character before any is tried by place, so the layout wins: where
    // the PC's Y key prints z, Ctrl with it gives 26, not 25.
    for (const CtrlSymbol& symbol : ctrl_symbols())
        if (c == symbol.character) return symbol.typed;
    // Reached when the layout's character is 0 or has no Ctrl code, such as a letter outside A to
    // Z.
    if (within(press.key, PcKey::a, PcKey::z)) return ctrl_letter(index_in(press.key, PcKey::a));
    for (const CtrlSymbol& symbol : ctrl_symbols())
        if (press.key == symbol.key) return symbol.typed;
    return {};
}

}  // namespace

// An empty result means the press puts nothing into the buffer; a plain letter or space ends so,
// because its text event brings the character.
KeyString key_string_for(const KeyEvent& press) {
    const bool alt = press.held & alt_held;
    const bool ctrl = press.held & ctrl_held;
    const bool shift = press.held & shift_held;
    // Function keys come before the Alt test, since alt_key knows none of them: Alt with F3 gives
    // 104 + 2 = 106.
    if (within(press.key, PcKey::f1, PcKey::f10)) {
        const auto with = alt     ? FunctionShift::alt
                          : ctrl  ? FunctionShift::ctrl
                          : shift ? FunctionShift::shift
                                  : FunctionShift::plain;
        return function_key(index_in(press.key, PcKey::f1), with);
    }
    // Alt decides alone from here on, so Alt with Enter, Tab or an arrow gives nothing, even with
    // Ctrl held too.
    if (alt) return alt_key(press.key);
    if (const auto moves = navigation(press))
        return navigation_key(*moves, ctrl ? CtrlHeld::yes : CtrlHeld::no);
    switch (press.key) {
        case PcKey::enter:
        case PcKey::keypad_enter:
            return character_key(ctrl ? code::line_feed : code::enter);
        case PcKey::escape:
            return character_key(code::esc);
        case PcKey::backspace:
            return character_key(ctrl ? code::ctrl_backspace : code::backspace);
        case PcKey::tab:
            if (ctrl) return {};
            return shift ? extended_key(scan::shift_tab) : character_key(code::tab);
        default:
            break;
    }
    if (ctrl) return ctrl_key(press);
    return {};
}

bool holds_the_program(const KeyEvent& press) {
    return press.key == PcKey::pause && !(press.held & ctrl_held);
}

// Counts on the modifiers and locks standing together at the end of PcKey.
bool is_modifier(PcKey key) {
    return within(key, PcKey::shift, PcKey::scroll_lock);
}

// Having a host key does not rule out a key string: key_string_for answers for F9 and for Shift
// with Insert as well, so a caller has to choose between them.
HostKey host_key_for(const KeyEvent& press) {
    switch (press.key) {
        case PcKey::f11:
            return HostKey::toggle_fullscreen;
        case PcKey::enter:
        case PcKey::keypad_enter:
            return press.held & (alt_held | alt_gr_held) ? HostKey::toggle_fullscreen
                                                         : HostKey::none;
        case PcKey::print_screen:
            return press.held & shift_held ? HostKey::desktop_screenshot : HostKey::screenshot;
        case PcKey::insert:
            // Ctrl is tested first, so Ctrl and Shift together copy.
            if (press.held & ctrl_held) return HostKey::copy_text;
            return press.held & shift_held ? HostKey::paste : HostKey::none;
        case PcKey::f12:
            return HostKey::record;
        case PcKey::f9:
            return HostKey::tape;
        default:
            return HostKey::none;
    }
}

void PcKeyboard::take(const KeyEvent& event, KeyBuffer& keys) {
    switch (event.kind) {
        case KeyEvent::Kind::press:
            press(event, keys);
            return;
        case KeyEvent::Kind::release:
            release(event);
            return;
        case KeyEvent::Kind::text:
            text(event.text, keys);
            return;
        case KeyEvent::Kind::focus_lost:
            // Once the focus is gone the release of Alt may never be reported, so a half-typed
            // code is forgotten, and Alt no longer blocks text. A finished code still waiting is
            // dropped as well, while a pause stays in force.
            released_code_.reset();
            alt_keypad_.forget();
            alt_held_ = false;
            return;
    }
}

void PcKeyboard::press(const KeyEvent& event, KeyBuffer& keys) {
    // The finished code goes in before this key's string, keeping the order of typing.
    put_released_code(keys);
    alt_held_ = event.held & alt_held;
    // A new press ends the swallowing of an earlier key's text, even if that key's release was not
    // seen.
    swallowed_key_.reset();
    if (holding_) {
        // Pause again, or its auto-repeat, holds on.
        if (is_modifier(event.key) || holds_the_program(event)) return;
        holding_ = false;
        // The key that ends the pause gives no string, and is remembered so that the text event
        // following it is dropped too.
        swallowed_key_ = event.key;
        return;
    }
    if (holds_the_program(event)) {
        holding_ = true;
        return;
    }
    const int digit = keypad_digit(event.key);
    // With Alt held the digits build a code whatever NumLock says: 1, 3, 0 makes 1, 13, 130.
    if (alt_held_ && digit >= 0) {
        alt_keypad_.add_digit(digit);
        return;
    }
    const KeyString key_string = key_string_for(event);
    if (!key_string.empty()) keys.push(key_string);
}

void PcKeyboard::release(const KeyEvent& event) {
    if (swallowed_key_ == event.key) swallowed_key_.reset();
    const bool was_held = alt_held_;
    alt_held_ = event.held & alt_held;
    // Alt counts as let go once an event's held bits lack it, whichever key was released. With no
    // digits typed, or a value of 0 as after 2, 5, 6, take gives nothing and no code waits.
    if (was_held && !alt_held_) released_code_ = alt_keypad_.take();
}

void PcKeyboard::text(const std::u32string& text, KeyBuffer& keys) {
    put_released_code(keys);
    // With Alt held, the keypad's digits may arrive as text as well, and Alt with a letter
    // is a key of its own.
    if (alt_held_ || holding_ || swallowed_key_) return;
    // A character without a code is skipped and the rest still go in, as far as the buffer has
    // room.
    for (const char32_t character : text)
        if (const auto code = cp852_code(character)) keys.push(character_key(*code));
}

// Called once the host has handed over its waiting events, so that a focus loss among them can
// still discard a finished code.
void PcKeyboard::events_done(KeyBuffer& keys) {
    put_released_code(keys);
}

void PcKeyboard::put_released_code(KeyBuffer& keys) {
    if (released_code_) keys.push(character_key(*released_code_));
    // Cleared even when a full buffer dropped the key, so a code is offered once.
    released_code_.reset();
}

}  // namespace platform::keyboard
