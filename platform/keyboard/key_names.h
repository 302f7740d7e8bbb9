#pragma once
// The names scripts and tapes give key strings: a printable ASCII character stands for
// itself, the keys with names of their own go by them (Space, Enter, F1, Up ...), any other
// one-byte key is code:N and any other two-byte key ext:N.
#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard/key_string.h"

namespace platform {

// Nothing for a name no key has.
std::optional<KeyString> key_from_name(std::string_view name);
// The name key_from_name reads back as this key; the key is one or two bytes, two starting
// with code 0.
std::string key_name(const KeyString& key);

}  // namespace platform
