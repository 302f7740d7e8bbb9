#pragma once
#include "platform/keyboard/key_string.h"

namespace editor {

enum class EditorCommand {
    up,
    down,
    left,
    right,
    top_row,
    bottom_row,
    first_column,
    last_column,
    leave,
    mark_corner,
    fill_rectangle,
    write,
};

// The command of a key: the first entry of the key table that the whole key string equals,
// or write for every other key.
EditorCommand command_for(const platform::KeyString& key);

}  // namespace editor
