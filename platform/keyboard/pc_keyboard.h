#pragma once
// The PC keyboard every live host shares: key events in the order they come become the key
// strings of the keyboard BIOS in the keyboard buffer. Keys without a printable character
// come from presses; characters from text (in code page 852, so that the Czech layout's
// letters are the program's codes); a code typed on the keypad with Alt held counts once Alt
// is let go; Pause holds the program until the next key, which it swallows.
#include <optional>

#include "platform/keyboard/bios_keyboard.h"
#include "platform/keyboard/key_event.h"
#include "platform/keyboard/key_string.h"

namespace platform::keyboard {

// What a key pressed gives the program by itself: empty for printable characters (they come
// as text), modifiers alone, and keys or combinations the BIOS has no code for.
KeyString key_string_for(const KeyEvent& press);

// Pause holds the program until the next key, as the keyboard BIOS did; with Ctrl it is
// Break, which does not.
bool holds_the_program(const KeyEvent& press);

// Shift, Ctrl, Alt, the system keys and the locks: the BIOS keeps their state even while it
// holds the program, and they do not end the hold.
bool is_modifier(PcKey key);

// The keys a live host keeps for itself, which never reach the program: PrintScreen (with
// Shift: the desktop's size), F12, F9, F11 and Alt+Enter; Ctrl+Insert (the screen as text),
// which the PC gave the program nothing for; Shift+Insert (paste), which it gave as Insert.
enum class HostKey {
    none,
    toggle_fullscreen,
    screenshot,
    desktop_screenshot,
    record,
    tape,
    copy_text,
    paste
};
HostKey host_key_for(const KeyEvent& press);

// The code page 852 code of a typed character; nothing for a character the code page lacks
// and for the control characters, which come from keys of their own.
std::optional<unsigned char> cp852_code(char32_t character);
// The character of a code, the other way; nothing for the control codes.
std::optional<char32_t> cp852_character(unsigned char code);

class PcKeyboard {
  public:
    // Auto-repeat comes as further presses and counts the same.
    void take(const KeyEvent& event, KeyBuffer& keys);
    // Called once the events a host had queued so far are taken.
    void events_done(KeyBuffer& keys);
    // Pause was pressed and no key has ended the hold yet.
    bool holding() const { return holding_; }

  private:
    void press(const KeyEvent& event, KeyBuffer& keys);
    void release(const KeyEvent& event);
    void text(const std::u32string& text, KeyBuffer& keys);
    void put_released_code(KeyBuffer& keys);

    AltKeypad alt_keypad_;
    // A code whose Alt was let go: when a host loses the focus, the system may let go of
    // every key held, Alt too, just before it says so, and that must not type the code. It
    // counts at the next key, or once the events queued with the release show no focus lost.
    std::optional<unsigned char> released_code_;
    bool alt_held_ = false;
    bool holding_ = false;
    // The key that ended the hold, whose text is swallowed with it until it is let go.
    std::optional<PcKey> swallowed_key_;
};

}  // namespace platform::keyboard
