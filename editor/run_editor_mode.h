#pragma once

namespace editor {

// Typing into the cells under the blinking cursor until Enter or Esc; the main loop's key
// string then holds the key that ended it.
void run_editor_mode();

}  // namespace editor
