#pragma once
// Keys put into the keyboard buffer as fast as the program takes them, never more than the
// buffer holds, so that none is dropped.
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/keyboard/key_string.h"

namespace reliability {

class KeyFeed {
  public:
    void add(const platform::KeyString& key, int times = 1);
    // At every service call: tops the buffer up from the keys still to come.
    void on_service_call();
    bool empty() const { return keys_.empty(); }

  private:
    std::deque<platform::KeyString> keys_;
};

// Enter, then in editor mode every code from 32 to 255 typed in turn, Delete to fill the
// rectangle from position1 to the cursor with the last of them, and Esc back to growth.
KeyFeed typing_every_code();

// A service call hook that feeds typing_every_code, lets the pattern grow for this many
// passes once editor mode is left, then puts Esc and a key to end the run.
std::function<void()> type_every_code_then_end(std::int64_t passes_of_growth);

}  // namespace reliability
