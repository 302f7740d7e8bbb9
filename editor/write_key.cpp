#include "editor/write_key.h"

#include "automaton/program_state.h"

namespace editor {
namespace {

using automaton::CellPosition;

const platform::KeyString f1_key = platform::extended_key(platform::scan::f1);
const platform::KeyString lowest_written_key = " ";

// One cell on in reading order, from the last cell back to the first.
CellPosition advanced(CellPosition cursor) {
    ++cursor.column;
    if (cursor.column > automaton::last_column) {
        cursor.column = automaton::first_column;
        ++cursor.row;
    }
    if (cursor.row > automaton::last_row) cursor = {automaton::first_row, automaton::first_column};
    return cursor;
}

}  // namespace

void write_key(platform::KeyString key) {
    automaton::ProgramState& s = automaton::state();
    if (key == f1_key && !s.editor.last_character.empty()) key = s.editor.last_character;
    // Unsigned byte order: exactly the keys whose first code is below 32 fall under it.
    if (key < lowest_written_key) return;
    const auto code = static_cast<unsigned char>(key[0]);
    automaton::set_cell(s.cursor.row, s.cursor.column,
                        static_cast<std::int16_t>(code - automaton::value_of_code_offset));
    s.cursor = advanced(s.cursor);
    s.editor.last_character = key;
}

}  // namespace editor
