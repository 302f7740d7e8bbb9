#pragma once
// Editor mode: typing into the cells under the blinking cursor.
#include <cstdint>

#include "platform/keyboard/key_string.h"

namespace editor {

// Runs until Enter or Esc; the main loop's key string then holds the key that ended it.
void run_editor_mode();

// Blinks a bar 8 pixels wide over lines first_line..last_line of the cell at pixel_row and
// byte_column until a key arrives, then returns that key with the pixels under the bar as
// they were. Takes exactly one key from the keyboard.
platform::KeyString blink_cursor(std::int16_t colour, std::int16_t first_line,
                                 std::int16_t last_line, std::int16_t pixel_row,
                                 std::int16_t byte_column);

}  // namespace editor
