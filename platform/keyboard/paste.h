#pragma once
// Text pasted into editor mode, typed as the keys that write it: each character code page 852
// holds as its code, as the PC's keyboard gives it (a letter of its own, or the code typed
// with Alt on the keypad); a line end as Down then Home, to the start of the next row, where
// Enter would leave editor mode; a tab as spaces to the next column after a multiple of 8.
// What cannot be typed (a character the code page lacks, a control character) is left out.
// The keys go into the keyboard buffer one at a time, each once the one before was read, so
// that the 15 keys it holds never overflow, however long the text, and a key the user
// presses meanwhile always finds room.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keyboard/bios_keyboard.h"
#include "platform/keyboard/key_string.h"

namespace platform::keyboard {

inline constexpr int tab_stop_columns = 8;

struct PastedKeys {
    std::vector<KeyString> keys;
    // Each character left out, once, in the order the text first has it.
    std::u32string left_out;
};

// The keys typing `text` from the cursor's column (1..columns, the row's width) on.
PastedKeys keys_for_paste(std::u32string_view text, int column, int columns);

// "€ U+20AC, 😀 U+1F600": how a message names the characters left out.
std::string named_characters(std::u32string_view characters);

class Paste {
  public:
    Paste() = default;
    explicit Paste(std::vector<KeyString> keys) : keys_(std::move(keys)) {}

    bool active() const { return next_ < keys_.size(); }
    // Puts the next key into the buffer if it is empty.
    void feed(KeyBuffer& buffer) {
        if (active() && buffer.empty()) buffer.push(keys_[next_++]);
    }
    std::size_t typed() const { return next_; }
    std::size_t left() const { return keys_.size() - next_; }
    void stop() { keys_.resize(next_); }

  private:
    std::vector<KeyString> keys_;
    std::size_t next_ = 0;
};

}  // namespace platform::keyboard
