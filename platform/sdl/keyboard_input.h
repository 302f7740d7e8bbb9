#pragma once
// Turns the window's keyboard events, in the order they come, into key strings in the
// keyboard buffer: keys without a character from key presses, characters from text input,
// and characters typed as Alt and their code on the numeric keypad. Pause holds the program
// until the next key, which it swallows, character and all.
#include <optional>
#include <string_view>

#include "platform/keyboard/bios_keyboard.h"
#include "platform/sdl/cp852_text.h"
#include "platform/sdl/key_mapping.h"

namespace platform::sdl {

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
