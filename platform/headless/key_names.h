#pragma once
// The names scripts give keys: a printable character, a named key, code:N or ext:N.
#include <optional>
#include <string_view>

#include "platform/keyboard/key_string.h"

namespace platform::headless {

std::optional<KeyString> key_from_name(std::string_view name);

}  // namespace platform::headless
