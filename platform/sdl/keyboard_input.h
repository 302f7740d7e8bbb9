#pragma once
// The window's keyboard: what a key pressed gives the program, the key strings of the PC's
// keyboard BIOS for keys without a printable character (printable characters come from text
// input, so that no key counts twice), and the events, in the order they come, turned into
// key strings in the keyboard buffer.
#include <SDL.h>

#include <optional>
#include <string_view>

#include "platform/keyboard/bios_keyboard.h"
#include "platform/keyboard/key_string.h"
#include "platform/sdl/cp852_text.h"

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

// Turns the window's keyboard events into key strings in the keyboard buffer: keys without a
// character from key presses, characters from text input, and characters typed as Alt and
// their code on the numeric keypad. Pause holds the program until the next key, which it
// swallows, character and all.
class KeyboardInput {
  public:
    // Auto-repeat comes as further presses and counts the same.
    void key_down(const KeyPress& key, KeyBuffer& keys);
    void key_up(const KeyPress& key);
    void text(std::string_view utf8, KeyBuffer& keys);
    void focus_lost();
    // Called once the events queued so far are handled.
    void events_done(KeyBuffer& keys);
    // Pause was pressed and no key has ended the hold yet.
    bool holding() const { return holding_; }

  private:
    void put_released_code(KeyBuffer& keys);

    AltKeypad alt_keypad_;
    // A code whose Alt was let go: when the window loses the focus, the system lets go of
    // every key held, Alt too, just before it says so, and that must not type the code. It
    // counts at the next key, or once the events queued with the release show no focus lost.
    std::optional<unsigned char> released_code_;
    bool alt_held_ = false;
    bool holding_ = false;
    // The key that ended the hold, whose text is swallowed with it until it is let go.
    std::optional<SDL_Scancode> swallowed_key_;
    Cp852Text cp852_;
};

}  // namespace platform::sdl
