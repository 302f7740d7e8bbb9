#pragma once
#include "automaton/cell_field.h"
#include "platform/keyboard/key_string.h"

namespace editor {

// Fills every cell between corner and cursor, both included, with the fill character (a
// space when it is empty): row by row from the corner's row towards the cursor's, each row
// from the corner's column towards the cursor's.
void fill_rectangle(automaton::CellPosition corner, automaton::CellPosition cursor,
                    const platform::KeyString& fill_character);

}  // namespace editor
