#pragma once
// What a key pressed in the window gives the program: the key strings of the PC's keyboard
// BIOS for keys without a printable character. Printable characters come from text input
// (cp852_text.h), so that no key counts twice.
#include <SDL.h>

#include "platform/keyboard/key_string.h"

namespace platform::sdl {

struct KeyPress {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    Uint16 modifiers;  // SDL_Keymod bits
};

// Alt is the left Alt key: the right one is AltGr on layouts that type characters with it,
// and those characters must come through.
inline constexpr Uint16 alt_modifier = KMOD_LALT;

// Empty when the key gives nothing here: printable characters, modifiers alone, and keys
// or combinations the BIOS has no code for.
KeyString key_string_for(const KeyPress& key);

// Pause holds the program until the next key, as the keyboard BIOS did; with Ctrl it is
// Break, which does not.
bool holds_the_program(const KeyPress& key);

// Shift, Ctrl, Alt and the lock keys: the BIOS keeps their state even while it holds the
// program, and they do not end the hold.
bool is_modifier(SDL_Scancode scancode);

// The digit of a numeric keypad digit key, or -1.
int keypad_digit(SDL_Scancode scancode);

// Keys that work the window itself and never reach the program.
enum class WindowCommand { none, toggle_fullscreen, screenshot, record };
WindowCommand window_command_for(const KeyPress& key);

}  // namespace platform::sdl
