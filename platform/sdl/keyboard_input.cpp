#include "platform/sdl/keyboard_input.h"

namespace platform::sdl {

void KeyboardInput::key_down(const KeyPress& key, KeyBuffer& keys) {
    put_released_code(keys);
    alt_held_ = key.modifiers & alt_modifier;
    swallowed_key_.reset();
    if (holding_) {
        // Pause again, or its auto-repeat, holds on.
        if (is_modifier(key.scancode) || holds_the_program(key)) return;
        holding_ = false;
        swallowed_key_ = key.scancode;
        return;
    }
    if (holds_the_program(key)) {
        holding_ = true;
        return;
    }
    const int digit = keypad_digit(key.scancode);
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
    if (was_held && !alt_held_) released_code_ = alt_keypad_.take();
}

void KeyboardInput::text(std::string_view utf8, KeyBuffer& keys) {
    put_released_code(keys);
    // With Alt held, the keypad's digits arrive as text as well, and Alt with a letter is
    // a key of its own.
    if (alt_held_ || holding_ || swallowed_key_) return;
    for (const char code : cp852_.from_utf8(utf8))
        keys.push(character_key(static_cast<unsigned char>(code)));
}

void KeyboardInput::focus_lost() {
    released_code_.reset();
    alt_keypad_.forget();
    alt_held_ = false;
}

void KeyboardInput::events_done(KeyBuffer& keys) {
    put_released_code(keys);
}

void KeyboardInput::put_released_code(KeyBuffer& keys) {
    if (released_code_) keys.push(character_key(*released_code_));
    released_code_.reset();
}

}  // namespace platform::sdl
