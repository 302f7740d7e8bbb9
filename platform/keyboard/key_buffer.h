#pragma once
// The keyboard buffer: 15 key strings, first in, first out; a key put into a full buffer is
// dropped, as the BIOS drops it.
#include <array>
#include <cstddef>

#include "platform/keyboard/key_string.h"

namespace platform {

inline constexpr std::size_t key_buffer_capacity = 15;

class KeyBuffer {
  public:
    bool push(const KeyString& key);
    // Inline, as every pass of the main loop reads a key and most find none.
    KeyString pop() {
        if (count_ == 0) return {};
        return take_first();
    }
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    void clear() { head_ = count_ = 0; }

  private:
    KeyString take_first();

    std::array<KeyString, key_buffer_capacity> keys_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace platform
