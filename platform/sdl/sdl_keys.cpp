/*
 * Turns SDL events into the keyboard events the host works with. A key going down or up is cut
 * down to its scan code, key code and modifiers, from which the small functions here work out the
 * key, the modifiers held and, for a press, the layout's character and the keypad's state. Typed
 * text and the loss of focus become events of their own, and anything else gives nothing. No state
 * is kept between calls: the modifiers come from each event itself.
 */
#include "platform/sdl/sdl_keys.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/keyboard/utf8_text.h"

namespace platform::sdl {
namespace {

using keyboard::PcKey;

// Holds only while PcKey lists a run's keys in the order of SDL's scan codes: C is two after A, so
// it becomes PcKey::a + 2. Reordering the enum would give wrong keys without any error.
PcKey offset_key(PcKey first, int offset) {
    return static_cast<PcKey>(static_cast<int>(first) + offset);
}

// The keys that are not in a run of the scan codes, as the page's adapter has them.
constexpr std::array<std::pair<SDL_Scancode, PcKey>, 37> named_keys = {{
    {SDL_SCANCODE_MINUS, PcKey::minus},
    {SDL_SCANCODE_EQUALS, PcKey::equals},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::left_bracket},
    {SDL_SCANCODE_BACKSLASH, PcKey::backslash},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::right_bracket},
    {SDL_SCANCODE_RETURN, PcKey::enter},
    {SDL_SCANCODE_KP_ENTER, PcKey::keypad_enter},
    {SDL_SCANCODE_ESCAPE, PcKey::escape},
    {SDL_SCANCODE_BACKSPACE, PcKey::backspace},
    {SDL_SCANCODE_TAB, PcKey::tab},
    {SDL_SCANCODE_SPACE, PcKey::space},
    {SDL_SCANCODE_HOME, PcKey::home},
    {SDL_SCANCODE_UP, PcKey::up},
    {SDL_SCANCODE_PAGEUP, PcKey::page_up},
    {SDL_SCANCODE_LEFT, PcKey::left},
    {SDL_SCANCODE_RIGHT, PcKey::right},
    {SDL_SCANCODE_END, PcKey::end},
    {SDL_SCANCODE_DOWN, PcKey::down},
    {SDL_SCANCODE_PAGEDOWN, PcKey::page_down},
    {SDL_SCANCODE_INSERT, PcKey::insert},
    {SDL_SCANCODE_DELETE, PcKey::del},
    {SDL_SCANCODE_KP_0, PcKey::keypad_0},
    {SDL_SCANCODE_KP_PERIOD, PcKey::keypad_decimal},
    {SDL_SCANCODE_PAUSE, PcKey::pause},
    {SDL_SCANCODE_PRINTSCREEN, PcKey::print_screen},
    {SDL_SCANCODE_LSHIFT, PcKey::shift},
    {SDL_SCANCODE_RSHIFT, PcKey::shift},
    {SDL_SCANCODE_LCTRL, PcKey::ctrl},
    {SDL_SCANCODE_RCTRL, PcKey::ctrl},
    {SDL_SCANCODE_LALT, PcKey::alt},
    {SDL_SCANCODE_RALT, PcKey::alt_gr},
    {SDL_SCANCODE_MODE, PcKey::alt_gr},
    {SDL_SCANCODE_LGUI, PcKey::system},
    {SDL_SCANCODE_RGUI, PcKey::system},
    {SDL_SCANCODE_CAPSLOCK, PcKey::caps_lock},
    {SDL_SCANCODE_NUMLOCKCLEAR, PcKey::num_lock},
    {SDL_SCANCODE_SCROLLLOCK, PcKey::scroll_lock},
}};

// The four runs are worked out by offset, the rest looked up in the table; a key in neither, such
// as F13, is PcKey::other.
PcKey pc_key_of(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return offset_key(PcKey::a, scancode - SDL_SCANCODE_A);
    // SDL puts 0 after 9, as on the keyboard's row, so this run has ten keys and 0 becomes digit_1
    // + 9.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
        return offset_key(PcKey::digit_1, scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return offset_key(PcKey::f1, scancode - SDL_SCANCODE_F1);
    // Keypad 0 is left to the table, although its scan code follows that of keypad 9.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return offset_key(PcKey::keypad_1, scancode - SDL_SCANCODE_KP_1);
    for (const auto& [named, key] : named_keys)
        if (named == scancode) return key;
    return PcKey::other;
}

// Alt is the left Alt key: the right one is AltGr on layouts that type characters with it,
// and those characters must come through.
std::uint8_t held_of(Uint16 modifiers) {
    // The Shift and Ctrl masks each cover the left and the right key.
    return static_cast<std::uint8_t>(((modifiers & KMOD_SHIFT) ? keyboard::shift_held : 0) |
                                     ((modifiers & KMOD_CTRL) ? keyboard::ctrl_held : 0) |
                                     ((modifiers & KMOD_LALT) ? keyboard::alt_held : 0) |
                                     ((modifiers & KMOD_RALT) ? keyboard::alt_gr_held : 0));
}

// The keypad types its digits while NumLock is on, and Shift turns that round.
keyboard::Keypad keypad_of(Uint16 modifiers) {
    // Made bool first because the two masks are different bits: compared raw, NumLock and Shift
    // together would seem unequal. NumLock alone or Shift alone types; both or neither moves.
    const bool num_lock = modifiers & KMOD_NUM;
    const bool shift = modifiers & KMOD_SHIFT;
    return num_lock != shift ? keyboard::Keypad::types : keyboard::Keypad::moves;
}

// A key code below the scan code mask is the character the layout puts on the key.
char32_t layout_character_of(SDL_Keycode keycode) {
    // The A key on a US layout has key code 97 and gives 'a', with or without Shift. F1 has the
    // mask bit set and gives 0, as does an unknown key, whose code is 0.
    return keycode > 0 && !(keycode & SDLK_SCANCODE_MASK) ? static_cast<char32_t>(keycode) : 0;
}

struct KeyPress {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    Uint16 modifiers;  // SDL_Keymod bits
};

keyboard::KeyEvent press_event(const KeyPress& key) {
    return keyboard::key_press(pc_key_of(key.scancode), held_of(key.modifiers),
                               layout_character_of(key.keycode), keypad_of(key.modifiers));
}

// Only the key and the modifiers are needed to let go, so the key code goes unused.
keyboard::KeyEvent release_event(const KeyPress& key) {
    return keyboard::key_release(pc_key_of(key.scancode), held_of(key.modifiers));
}

// SDL sends typed text apart from the key presses, and one event can hold several characters.
keyboard::KeyEvent text_event(std::string_view utf8) {
    return keyboard::text_typed(keyboard::utf8_decoded(utf8));
}

}  // namespace

std::optional<keyboard::KeyEvent> key_event_of(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keysym& keysym = event.key.keysym;
            const KeyPress key{keysym.scancode, keysym.sym, keysym.mod};
            return event.type == SDL_KEYDOWN ? press_event(key) : release_event(key);
        }
        case SDL_TEXTINPUT:
            return text_event(event.text.text);
        case SDL_WINDOWEVENT:
            // The only window event that concerns the keyboard; the host deals with exposure and
            // size changes itself.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return keyboard::focus_lost();
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace platform::sdl
