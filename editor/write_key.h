#pragma once
#include "platform/keyboard/key_string.h"

namespace editor {

// Writes a key that the key table does not name into the cursor's cell and advances the
// cursor; F1 stands for the last character written in this visit. Keys below the space
// (control characters, other extended keys, F1 with nothing written yet) change nothing.
void write_key(platform::KeyString key);

}  // namespace editor
