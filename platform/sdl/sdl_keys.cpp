#include "platform/sdl/sdl_keys.h"

#include <string>
#include <string_view>

#include "platform/keyboard/utf8_text.h"

namespace platform::sdl {
namespace {

using keyboard::PcKey;

PcKey offset_key(PcKey first, int offset) {
    return static_cast<PcKey>(static_cast<int>(first) + offset);
}

PcKey pc_key_of(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return offset_key(PcKey::a, scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
        return offset_key(PcKey::digit_1, scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return offset_key(PcKey::f1, scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return offset_key(PcKey::keypad_1, scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
        case SDL_SCANCODE_MINUS:
            return PcKey::minus;
        case SDL_SCANCODE_EQUALS:
            return PcKey::equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return PcKey::left_bracket;
        case SDL_SCANCODE_BACKSLASH:
            return PcKey::backslash;
        case SDL_SCANCODE_RIGHTBRACKET:
            return PcKey::right_bracket;
        case SDL_SCANCODE_RETURN:
            return PcKey::enter;
        case SDL_SCANCODE_KP_ENTER:
            return PcKey::keypad_enter;
        case SDL_SCANCODE_ESCAPE:
            return PcKey::escape;
        case SDL_SCANCODE_BACKSPACE:
            return PcKey::backspace;
        case SDL_SCANCODE_TAB:
            return PcKey::tab;
        case SDL_SCANCODE_SPACE:
            return PcKey::space;
        case SDL_SCANCODE_HOME:
            return PcKey::home;
        case SDL_SCANCODE_UP:
            return PcKey::up;
        case SDL_SCANCODE_PAGEUP:
            return PcKey::page_up;
        case SDL_SCANCODE_LEFT:
            return PcKey::left;
        case SDL_SCANCODE_RIGHT:
            return PcKey::right;
        case SDL_SCANCODE_END:
            return PcKey::end;
        case SDL_SCANCODE_DOWN:
            return PcKey::down;
        case SDL_SCANCODE_PAGEDOWN:
            return PcKey::page_down;
        case SDL_SCANCODE_INSERT:
            return PcKey::insert;
        case SDL_SCANCODE_DELETE:
            return PcKey::del;
        case SDL_SCANCODE_KP_0:
            return PcKey::keypad_0;
        case SDL_SCANCODE_KP_PERIOD:
            return PcKey::keypad_decimal;
        case SDL_SCANCODE_PAUSE:
            return PcKey::pause;
        case SDL_SCANCODE_PRINTSCREEN:
            return PcKey::print_screen;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return PcKey::shift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return PcKey::ctrl;
        case SDL_SCANCODE_LALT:
            return PcKey::alt;
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_MODE:
            return PcKey::alt_gr;
        case SDL_SCANCODE_LGUI:
        case SDL_SCANCODE_RGUI:
            return PcKey::system;
        case SDL_SCANCODE_CAPSLOCK:
            return PcKey::caps_lock;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return PcKey::num_lock;
        case SDL_SCANCODE_SCROLLLOCK:
            return PcKey::scroll_lock;
        default:
            return PcKey::other;
    }
}

// Alt is the left Alt key: the right one is AltGr on layouts that type characters with it,
// and those characters must come through.
std::uint8_t held_of(Uint16 modifiers) {
    return static_cast<std::uint8_t>(((modifiers & KMOD_SHIFT) ? keyboard::shift_held : 0) |
                                     ((modifiers & KMOD_CTRL) ? keyboard::ctrl_held : 0) |
                                     ((modifiers & KMOD_LALT) ? keyboard::alt_held : 0) |
                                     ((modifiers & KMOD_RALT) ? keyboard::alt_gr_held : 0));
}

// The keypad types its digits while NumLock is on, and Shift turns that round.
keyboard::Keypad keypad_of(Uint16 modifiers) {
    const bool num_lock = modifiers & KMOD_NUM;
    const bool shift = modifiers & KMOD_SHIFT;
    return num_lock != shift ? keyboard::Keypad::types : keyboard::Keypad::moves;
}

// A key code below the scan code mask is the character the layout puts on the key.
char32_t layout_character_of(SDL_Keycode keycode) {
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

keyboard::KeyEvent release_event(const KeyPress& key) {
    return keyboard::key_release(pc_key_of(key.scancode), held_of(key.modifiers));
}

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
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return keyboard::focus_lost();
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace platform::sdl
