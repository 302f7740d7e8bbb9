/*
 * Fills and drains the key ring, whose oldest key sits at head_.
 */
#include "platform/keyboard/key_buffer.h"

namespace platform {

bool KeyBuffer::push(const KeyString& key) {
    if (count_ == key_buffer_capacity || key.empty()) return false;
    keys_[(head_ + count_) % key_buffer_capacity] = key;
    ++count_;
    return true;
}

// Needs count_ above 0, which pop checks; otherwise count_ would wrap.
KeyString KeyBuffer::take_first() {
    KeyString key = std::move(keys_[head_]);
    head_ = (head_ + 1) % key_buffer_capacity;
    --count_;
    return key;
}

}  // namespace platform
