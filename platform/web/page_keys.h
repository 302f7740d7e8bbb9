#pragma once
// What a key pressed on the page gives the program: the same key strings of the PC's keyboard
// BIOS as in the window. The page hands on each keyboard event's physical key (its `code`),
// the character it types, if any, and the modifiers held.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/keyboard/bios_keyboard.h"

namespace platform::web {

// Bits of PageKey::modifiers.
enum Modifier : std::uint32_t {
    shift_held = 1,
    ctrl_held = 2,
    alt_held = 4,  // Alt, not AltGr: characters typed with AltGr come through as characters
};

struct PageKey {
    std::string_view code;  // "KeyA", "Numpad7", "ArrowUp", ...
    char32_t character;     // what the key types, 0 when it types nothing
    std::uint32_t modifiers;
};

// Empty when the key gives the program nothing.
KeyString key_string_for(const PageKey& key);

// Pause holds the program until the next key, as the keyboard BIOS did; with Ctrl it is
// Break, which does not.
bool holds_the_program(const PageKey& key);

// Shift, Ctrl, Alt, the system keys and the lock keys: they do not end a hold.
bool is_modifier(std::string_view code);

// Keys in the order they come, with Alt and decimal codes on the numeric keypad typing the
// code's character once Alt is let go, and Pause holding the program until the next key,
// which it swallows.
class PageKeyboard {
  public:
    void key_down(const PageKey& key, KeyBuffer& keys);
    void key_up(const PageKey& key, KeyBuffer& keys);
    // The page lost the focus: a code being typed is forgotten.
    void focus_lost() { alt_keypad_.forget(); }
    // Pause was pressed and no key has ended the hold yet.
    bool holding() const { return holding_; }

  private:
    AltKeypad alt_keypad_;
    bool holding_ = false;
};

// The program's code page 852 code of a character typed on the page, which arrives as Unicode
// (the browser's own library has no converter for this code page, so the page carries the
// table); nothing for a character the code page lacks, and for the control characters, which
// come from keys of their own.
std::optional<unsigned char> cp852_code(char32_t character);

}  // namespace platform::web
