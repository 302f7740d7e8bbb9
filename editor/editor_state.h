#pragma once
#include "platform/keyboard/key_string.h"

namespace editor {

// Editor mode's own state: the last character written, empty on every entry.
struct EditorState {
    platform::KeyString last_character;
};

}  // namespace editor
