/*
 * Turns SDL key and text events into the key strings a PC's BIOS would have given, and pushes them
 * into the KeyBuffer. key_down() handles the pause hold and the Alt+keypad digits before it asks
 * key_string_for() for a code; printable characters come in through text() instead. A character
 * code typed on the keypad is completed in key_up(), which has no buffer, so it waits in
 * released_code_ until the next key_down(), text() or events_done(). The caller must therefore end
 * each batch of events with events_done(), or the code stays pending.
 */
#include "platform/sdl/keyboard_input.h"

#include <array>
#include <optional>

#include "platform/keyboard/bios_keyboard.h"

namespace platform::sdl {
namespace {

using namespace bios;

std::optional<Navigation> grey_navigation(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_HOME:
            return home_key;
        case SDL_SCANCODE_UP:
            return up_key;
        case SDL_SCANCODE_PAGEUP:
            return page_up_key;
        case SDL_SCANCODE_LEFT:
            return left_key;
        case SDL_SCANCODE_RIGHT:
            return right_key;
        case SDL_SCANCODE_END:
            return end_key;
        case SDL_SCANCODE_DOWN:
            return down_key;
        case SDL_SCANCODE_PAGEDOWN:
            return page_down_key;
        case SDL_SCANCODE_INSERT:
            return insert_key;
        case SDL_SCANCODE_DELETE:
            return delete_key;
        default:
            return std::nullopt;
    }
}

std::optional<Navigation> keypad_navigation(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_KP_7:
            return home_key;
        case SDL_SCANCODE_KP_8:
            return up_key;
        case SDL_SCANCODE_KP_9:
            return page_up_key;
        case SDL_SCANCODE_KP_4:
            return left_key;
        case SDL_SCANCODE_KP_6:
            return right_key;
        case SDL_SCANCODE_KP_1:
            return end_key;
        case SDL_SCANCODE_KP_2:
            return down_key;
        case SDL_SCANCODE_KP_3:
            return page_down_key;
        case SDL_SCANCODE_KP_0:
            return insert_key;
        case SDL_SCANCODE_KP_PERIOD:
            return delete_key;
        default:
            return std::nullopt;
    }
}

// The keypad moves while NumLock is off, and Shift turns that round; otherwise it types
// its digits, which arrive as text.
std::optional<Navigation> navigation(const KeyPress& key) {
    // The separate navigation keys come first because NumLock does not affect them.
    if (auto grey = grey_navigation(key.scancode)) return grey;
    const bool num_lock = key.modifiers & KMOD_NUM;
    const bool shift = key.modifiers & KMOD_SHIFT;
    // The keypad moves when both are off or both are on. With just one of them on it types digits,
    // and nothing is returned here so that they are not counted twice.
    if (num_lock != shift) return std::nullopt;
    return keypad_navigation(key.scancode);
}

// Goes by the key's position, not by the letter the layout puts on it. SDL numbers the digit row 1
// to 9 and then 0, so the 0 key gives alt_1 + 9.
KeyString alt_key(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return extended_key(letter_scan_codes[scancode - SDL_SCANCODE_A]);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
        return extended_key(static_cast<unsigned char>(alt_1 + (scancode - SDL_SCANCODE_1)));
    if (scancode == SDL_SCANCODE_MINUS) return extended_key(alt_minus);
    if (scancode == SDL_SCANCODE_EQUALS) return extended_key(alt_equals);
    return {};
}

// One key under both its names: ctrl_key() looks for the layout's keycode first and for the
// position only when that finds nothing.
struct CtrlSymbol {
    SDL_Keycode keycode;
    SDL_Scancode scancode;
    KeyString key;
};

// Ctrl with the keys of [ \ ] ^ _ gives the codes that follow the letters' (Esc for [), and
// Ctrl with 2 (@) the NUL key.
const std::array<CtrlSymbol, 6>& ctrl_symbols() {
    static const std::array<CtrlSymbol, 6> symbols = {{
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, character_key(code::esc)},
        {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, character_key(28)},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, character_key(29)},
        {SDLK_6, SDL_SCANCODE_6, character_key(30)},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, character_key(31)},
        {SDLK_2, SDL_SCANCODE_2, extended_key(ctrl_2_scan_code)},
    }};
    return symbols;
}

// Ctrl with a letter gives its place in the alphabet. The key of the layout in use counts
// first, else the key at that place on the PC's keyboard.
KeyString ctrl_key(const KeyPress& key) {
    // C gives 3. On a German layout the key at the PC's Y position has the keycode z, so it gives
    // 26 and not 25.
    if (key.keycode >= SDLK_a && key.keycode <= SDLK_z)
        return character_key(static_cast<unsigned char>(key.keycode - SDLK_a + 1));
    for (const CtrlSymbol& symbol : ctrl_symbols())
        if (key.keycode == symbol.keycode) return symbol.key;
    // Reached when the layout gives no Latin letter or listed symbol: on a Cyrillic layout the key
    // at the C position still gives 3.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return character_key(static_cast<unsigned char>(key.scancode - SDL_SCANCODE_A + 1));
    for (const CtrlSymbol& symbol : ctrl_symbols())
        if (key.scancode == symbol.scancode) return symbol.key;
    return {};
}

}  // namespace

KeyString key_string_for(const KeyPress& key) {
    const bool alt = key.modifiers & alt_modifier;
    const bool ctrl = key.modifiers & KMOD_CTRL;
    const bool shift = key.modifiers & KMOD_SHIFT;
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode < SDL_SCANCODE_F1 + function_key_count) {
        const int index = key.scancode - SDL_SCANCODE_F1;
        // Alt wins over Ctrl, and Ctrl over Shift. The codes of each group are consecutive, so F3
        // is the group's first code plus 2.
        const unsigned char first = alt ? alt_f1 : ctrl ? ctrl_f1 : shift ? shift_f1 : scan::f1;
        return extended_key(static_cast<unsigned char>(first + index));
    }
    // Below this point Alt is not held. Function keys had to come earlier, since alt_key() knows
    // only letters, digits, minus and equals.
    if (alt) return alt_key(key.scancode);
    if (const auto moves = navigation(key)) {
        const unsigned char code = ctrl ? moves->with_ctrl : moves->plain;
        // The entry none marks a combination without a code, which must give an empty string and
        // not an extended key.
        return code == none ? KeyString{} : extended_key(code);
    }
    switch (key.scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return character_key(ctrl ? code::line_feed : code::enter);
        case SDL_SCANCODE_ESCAPE:
            return character_key(code::esc);
        case SDL_SCANCODE_BACKSPACE:
            return character_key(ctrl ? code::ctrl_backspace : code::backspace);
        case SDL_SCANCODE_TAB:
            if (ctrl) return {};
            return shift ? extended_key(scan::shift_tab) : character_key(code::tab);
        default:
            break;
    }
    // Comes after the switch so that Ctrl with Enter or Backspace keeps its own code. Without
    // Ctrl, the keys left over give nothing here and arrive as text if they are printable.
    if (ctrl) return ctrl_key(key);
    return {};
}

bool holds_the_program(const KeyPress& key) {
    return key.scancode == SDL_SCANCODE_PAUSE && !(key.modifiers & KMOD_CTRL);
}

bool is_modifier(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_LGUI:
        case SDL_SCANCODE_RGUI:
        case SDL_SCANCODE_MODE:
        case SDL_SCANCODE_CAPSLOCK:
        case SDL_SCANCODE_NUMLOCKCLEAR:
        case SDL_SCANCODE_SCROLLLOCK:
            return true;
        default:
            return false;
    }
}

int keypad_digit(SDL_Scancode scancode) {
    // SDL places the keypad's 0 after its 9, so it falls outside the range below.
    if (scancode == SDL_SCANCODE_KP_0) return 0;
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return scancode - SDL_SCANCODE_KP_1 + 1;
    return -1;
}

WindowCommand window_command_for(const KeyPress& key) {
    // Either Alt key counts here, unlike in key_string_for(), where the right one is left to the
    // layout.
    const bool any_alt = key.modifiers & KMOD_ALT;
    switch (key.scancode) {
        case SDL_SCANCODE_F11:
            return WindowCommand::toggle_fullscreen;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return any_alt ? WindowCommand::toggle_fullscreen : WindowCommand::none;
        case SDL_SCANCODE_PRINTSCREEN:
            return WindowCommand::screenshot;
        case SDL_SCANCODE_F12:
            return WindowCommand::record;
        default:
            return WindowCommand::none;
    }
}

void KeyboardInput::key_down(const KeyPress& key, KeyBuffer& keys) {
    // A code finished by releasing Alt was typed before this key, so it enters the buffer first.
    put_released_code(keys);
    alt_held_ = key.modifiers & alt_modifier;
    swallowed_key_.reset();
    if (holding_) {
        // Pause again, or its auto-repeat, holds on.
        if (is_modifier(key.scancode) || holds_the_program(key)) return;
        holding_ = false;
        // The key that ends the hold is not passed on. It is remembered because its character may
        // still follow as a text event, which text() then drops; its release, or the next key
        // press, lifts this.
        swallowed_key_ = key.scancode;
        return;
    }
    if (holds_the_program(key)) {
        holding_ = true;
        return;
    }
    const int digit = keypad_digit(key.scancode);
    // Digits are only collected while Alt is held: Alt with 6 and 5 pushes nothing until Alt is
    // released.
    if (alt_held_ && digit >= 0) {
        alt_keypad_.add_digit(digit);
        return;
    }
    const KeyString key_string = key_string_for(key);
    if (!key_string.empty()) keys.push(key_string);
}

void KeyboardInput::key_up(const KeyPress& key) {
    if (swallowed_key_ == key.scancode) swallowed_key_.reset();
    const bool was_held = alt_held_;
    alt_held_ = key.modifiers & alt_modifier;
    // Only the change from held to released takes the code, so letting go of other keys while Alt
    // stays down does not cut the number short.
    if (was_held && !alt_held_) released_code_ = alt_keypad_.take();
}

void KeyboardInput::text(std::string_view utf8, KeyBuffer& keys) {
    put_released_code(keys);
    // With Alt held, the keypad's digits arrive as text as well, and Alt with a letter is
    // a key of its own.
    if (alt_held_ || holding_ || swallowed_key_) return;
    // The cast keeps codes from 128 up from turning negative where char is signed.
    for (const char code : cp852_.from_utf8(utf8))
        keys.push(character_key(static_cast<unsigned char>(code)));
}

// The release of Alt may go to another window, so a half-typed or waiting code is dropped and Alt
// counts as up. A pause is left in force.
void KeyboardInput::focus_lost() {
    released_code_.reset();
    alt_keypad_.forget();
    alt_held_ = false;
}

void KeyboardInput::events_done(KeyBuffer& keys) {
    put_released_code(keys);
}

// Clears the code once pushed, so the several callers cannot enter it twice.
void KeyboardInput::put_released_code(KeyBuffer& keys) {
    if (released_code_) keys.push(character_key(*released_code_));
    released_code_.reset();
}

}  // namespace platform::sdl
