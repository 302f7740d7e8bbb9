/*
 * Runs the editor's key loop: blink the bar at the cursor until a key comes, look up its command,
 * act on it, and start again. Cursor, marked corner and last written character live in the shared
 * program state, through which the steps pass their results on. Entering resets only the last
 * character; cursor and corner carry on from where the state has them.
 */
#include "editor/run_editor_mode.h"

#include "automaton/program_state.h"
#include "editor/blink_cursor.h"
#include "editor/editor_keys.h"
#include "editor/rectangle_fill.h"
#include "editor/write_key.h"

namespace editor {
namespace {

using automaton::CellPosition;

constexpr std::int16_t bar_colour = 11;
constexpr std::int16_t bar_first_line = 6;
constexpr std::int16_t bar_last_line = 7;
constexpr std::int16_t cell_height_px = 8;

// The arrows wrap round to the far edge.
std::int16_t wrapped(int coordinate, std::int16_t first, std::int16_t last) {
    // A coordinate outside the range lands on the opposite edge itself, however far it overshoots;
    // the callers here go one step at most.
    if (coordinate < first) return last;
    if (coordinate > last) return first;
    return static_cast<std::int16_t>(coordinate);
}

CellPosition moved(CellPosition cursor, EditorCommand command) {
    using automaton::first_column, automaton::last_column;
    using automaton::first_row, automaton::last_row;
    switch (command) {
        case EditorCommand::up:
            return {wrapped(cursor.row - 1, first_row, last_row), cursor.column};
        case EditorCommand::down:
            return {wrapped(cursor.row + 1, first_row, last_row), cursor.column};
        case EditorCommand::left:
            return {cursor.row, wrapped(cursor.column - 1, first_column, last_column)};
        case EditorCommand::right:
            return {cursor.row, wrapped(cursor.column + 1, first_column, last_column)};
        case EditorCommand::top_row:
            return {first_row, cursor.column};
        case EditorCommand::bottom_row:
            return {last_row, cursor.column};
        case EditorCommand::first_column:
            return {cursor.row, first_column};
        case EditorCommand::last_column:
            return {cursor.row, last_column};
        default:
            return cursor;
    }
}

platform::KeyString key_at_cursor(CellPosition cursor) {
    // Cells count from 1, pixel rows and byte columns from 0: row 3, column 5 gives pixel row 16
    // and byte column 4.
    return blink_cursor(bar_colour, bar_first_line, bar_last_line,
                        static_cast<std::int16_t>(cell_height_px * (cursor.row - 1)),
                        static_cast<std::int16_t>(cursor.column - 1));
}

}  // namespace

void run_editor_mode() {
    automaton::ProgramState& s = automaton::state();
    s.activity = automaton::Activity::editor;
    // Each visit starts afresh, so F1 and Delete never reuse an earlier visit's character.
    s.editor.last_character.clear();
    for (;;) {
        // The key lives in the main loop's key string, which holds Enter or Esc on return.
        s.key = key_at_cursor(s.cursor);
        const EditorCommand command = command_for(s.key);
        switch (command) {
            case EditorCommand::leave:
                return;
            case EditorCommand::mark_corner:
                // The corner stays until the next Insert, so several Deletes can fill from the
                // same one.
                s.position1 = s.cursor;
                break;
            case EditorCommand::fill_rectangle:
                // With nothing written yet in this visit, the empty last character makes this a
                // fill with spaces. The cursor does not move.
                fill_rectangle(s.position1, s.cursor, s.editor.last_character);
                break;
            case EditorCommand::write:
                // write_key advances the cursor itself, and leaves it alone for a key it does not
                // write.
                write_key(s.key);
                break;
            // The eight movements end up here. A new command of another kind needs its own case,
            // or moved would hand the cursor back unchanged.
            default:
                s.cursor = moved(s.cursor, command);
                break;
        }
    }
}

}  // namespace editor
