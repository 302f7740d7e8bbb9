#pragma once
// A key event as every live host gives it to the PC keyboard: a key by its place on the PC's
// keyboard, the modifiers held, the character the layout in use puts on it, or the text a
// key typed. Each host's adapter turns its own events into these.
#include <cstdint>
#include <string>
#include <utility>

namespace platform::keyboard {

// The keys by their place on the PC's (US) keyboard, whatever the layout prints on them.
enum class PcKey : std::uint8_t {
    other,  // a key the PC keyboard gives nothing for here
    // The letter keys A..Z, the top row's digits 1..9 then 0, and the symbols beside them.
    a,
    b,
    c,
    d,
    e,
    f,
    g,
    h,
    i,
    j,
    k,
    l,
    m,
    n,
    o,
    p,
    q,
    r,
    s,
    t,
    u,
    v,
    w,
    x,
    y,
    z,
    digit_1,
    digit_2,
    digit_3,
    digit_4,
    digit_5,
    digit_6,
    digit_7,
    digit_8,
    digit_9,
    digit_0,
    minus,
    equals,
    left_bracket,
    backslash,
    right_bracket,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    enter,
    keypad_enter,
    escape,
    backspace,
    tab,
    space,
    home,
    up,
    page_up,
    left,
    right,
    end,
    down,
    page_down,
    insert,
    del,
    // The numeric keypad's digits and point, which move or type as NumLock says.
    keypad_0,
    keypad_1,
    keypad_2,
    keypad_3,
    keypad_4,
    keypad_5,
    keypad_6,
    keypad_7,
    keypad_8,
    keypad_9,
    keypad_decimal,
    pause,
    print_screen,
    // The modifiers and locks: held with other keys, they give nothing of their own.
    shift,
    ctrl,
    alt,
    alt_gr,
    system,
    caps_lock,
    num_lock,
    scroll_lock,
};

// Bits of KeyEvent::held.
enum Held : std::uint8_t {
    shift_held = 1,
    ctrl_held = 2,
    alt_held = 4,     // Alt, not AltGr: what AltGr types comes as text
    alt_gr_held = 8,  // the right Alt, AltGr on layouts that have one
};

// What the keypad's digit keys do now: type their digits (NumLock on and Shift not held, or
// the other way round) or move as the grey keys do.
enum class Keypad : std::uint8_t { types, moves };

struct KeyEvent {
    enum class Kind : std::uint8_t { press, release, text, focus_lost };
    Kind kind = Kind::press;
    PcKey key = PcKey::other;
    // The modifiers held with the key pressed, or those still held once it is let go.
    std::uint8_t held = 0;
    Keypad keypad = Keypad::types;
    // The character the layout in use puts on the key (0: none), for Ctrl with it.
    char32_t layout_character = 0;
    // Kind::text: the characters typed.
    std::u32string text;
};

inline KeyEvent key_press(PcKey key, std::uint8_t held = 0, char32_t layout_character = 0,
                          Keypad keypad = Keypad::types) {
    return {KeyEvent::Kind::press, key, held, keypad, layout_character, {}};
}
inline KeyEvent key_release(PcKey key, std::uint8_t held = 0) {
    return {KeyEvent::Kind::release, key, held, Keypad::types, 0, {}};
}
inline KeyEvent text_typed(std::u32string text) {
    return {KeyEvent::Kind::text, PcKey::other, 0, Keypad::types, 0, std::move(text)};
}
inline KeyEvent focus_lost() {
    return {KeyEvent::Kind::focus_lost, PcKey::other, 0, Keypad::types, 0, {}};
}

}  // namespace platform::keyboard
