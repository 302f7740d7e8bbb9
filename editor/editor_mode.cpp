#include "editor/editor_mode.h"

#include <array>
#include <vector>

#include "glyphs/draw_glyphs.h"
#include "platform/keyboard/key_string.h"
#include "platform/services.h"
#include "state/program_state.h"

namespace editor {
namespace {

using platform::character_key;
using platform::extended_key;
using state::CellPosition;
namespace scan = platform::scan;
namespace code = platform::code;

constexpr std::int16_t bar_first_line = 6;
constexpr std::int16_t bar_last_line = 7;
constexpr unsigned char space_code = ' ';

constexpr float half_period_s = 0.1f;
constexpr float seconds_per_day = 24.0f * 60.0f * 60.0f;
constexpr int bar_width_px = 8;
constexpr int words_per_line = 4;

// The clock goes back to 0 at midnight; taken modulo a day, the time since the start of a
// phase stays right across it, so the bar keeps blinking.
float seconds_between(float start_s, float clock_s) {
    const float elapsed_s = clock_s - start_s;
    return elapsed_s < 0.0f ? elapsed_s + seconds_per_day : elapsed_s;
}

// Waits out one phase: until half a period has passed or a key has been read. The time is
// tested first, and a key is read only while none has been taken yet; the platform carries
// out the loop, so a host may sleep through it.
void wait_phase(platform::KeyString& key) {
    const float start_s = platform::clock();
    key = platform::read_keys_while(key, [start_s](float clock_s) {
        return seconds_between(start_s, clock_s) < half_period_s;
    });
}

const platform::KeyString f1_key = extended_key(scan::f1);
const platform::KeyString lowest_written_key = " ";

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

struct KeyTableEntry {
    platform::KeyString key;
    EditorCommand command;
};

const std::array<KeyTableEntry, 12> key_table{{
    {extended_key(scan::up), EditorCommand::up},
    {extended_key(scan::down), EditorCommand::down},
    {extended_key(scan::left), EditorCommand::left},
    {extended_key(scan::right), EditorCommand::right},
    {extended_key(scan::page_up), EditorCommand::top_row},
    {extended_key(scan::page_down), EditorCommand::bottom_row},
    {extended_key(scan::home), EditorCommand::first_column},
    {extended_key(scan::end), EditorCommand::last_column},
    {character_key(code::esc), EditorCommand::leave},
    {character_key(code::enter), EditorCommand::leave},
    {extended_key(scan::insert), EditorCommand::mark_corner},
    {extended_key(scan::del), EditorCommand::fill_rectangle},
}};

// The command of a key: the first entry of the key table that the whole key string equals,
// or write for every other key.
EditorCommand command_for(const platform::KeyString& key) {
    for (const KeyTableEntry& entry : key_table)
        if (entry.key == key) return entry.command;
    return EditorCommand::write;
}

// The arrows wrap round to the far edge.
std::int16_t wrapped(int coordinate, std::int16_t first, std::int16_t last) {
    if (coordinate < first) return last;
    if (coordinate > last) return first;
    return static_cast<std::int16_t>(coordinate);
}

CellPosition moved(CellPosition cursor, EditorCommand command) {
    using state::first_column, state::last_column;
    using state::first_row, state::last_row;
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

// One cell on in reading order, from the last cell back to the first.
CellPosition advanced(CellPosition cursor) {
    ++cursor.column;
    if (cursor.column > state::last_column) {
        cursor.column = state::first_column;
        ++cursor.row;
    }
    if (cursor.row > state::last_row) cursor = {state::first_row, state::first_column};
    return cursor;
}

// Writes a key that the key table does not name into the cursor's cell and advances the
// cursor; F1 stands for the last character written in this visit. Keys below the space
// (control characters, other extended keys, F1 with nothing written yet) change nothing.
void write_key(platform::KeyString key) {
    state::ProgramState& s = state::program_state();
    if (key == f1_key && !s.editor.last_character.empty()) key = s.editor.last_character;
    // Unsigned byte order: exactly the keys whose first code is below 32 fall under it.
    if (key < lowest_written_key) return;
    const auto code = static_cast<unsigned char>(key[0]);
    glyphs::set_cell(s.cursor.row, s.cursor.column,
                     static_cast<std::int16_t>(code - state::value_of_code_offset));
    s.cursor = advanced(s.cursor);
    s.editor.last_character = key;
}

// +1 when heading to an equal or greater coordinate, -1 otherwise; never 0.
std::int16_t step_towards(std::int16_t from, std::int16_t to) {
    return to >= from ? 1 : -1;
}

bool within(std::int16_t at, std::int16_t to, std::int16_t step) {
    return step > 0 ? at <= to : at >= to;
}

// Fills every cell between corner and cursor, both included, with the fill character (a
// space when it is empty): row by row from the corner's row towards the cursor's, each row
// from the corner's column towards the cursor's.
void fill_rectangle(CellPosition corner, CellPosition cursor,
                    const platform::KeyString& fill_character) {
    const unsigned char code =
        fill_character.empty() ? space_code : static_cast<unsigned char>(fill_character[0]);
    const auto value = static_cast<std::int16_t>(code - state::value_of_code_offset);
    const std::int16_t row_step = step_towards(corner.row, cursor.row);
    const std::int16_t column_step = step_towards(corner.column, cursor.column);
    for (std::int16_t row = corner.row; within(row, cursor.row, row_step); row += row_step)
        for (std::int16_t column = corner.column; within(column, cursor.column, column_step);
             column += column_step)
            glyphs::set_cell(row, column, value);
}

platform::KeyString key_at_cursor(CellPosition cursor) {
    return blink_cursor(platform::colour::light_cyan, bar_first_line, bar_last_line,
                        static_cast<std::int16_t>(state::cell_height_px * (cursor.row - 1)),
                        static_cast<std::int16_t>(cursor.column - 1));
}

}  // namespace

platform::KeyString blink_cursor(std::int16_t colour, std::int16_t first_line,
                                 std::int16_t last_line, std::int16_t pixel_row,
                                 std::int16_t byte_column) {
    const int x = bar_width_px * byte_column;
    const platform::Point top_left{x, pixel_row + first_line};
    const platform::Point bottom_right{x + bar_width_px - 1, pixel_row + last_line};

    // Saved once; every off phase puts back this same block.
    std::vector<std::int16_t> save_area(
        static_cast<std::size_t>(words_per_line * (last_line - first_line + 1) + 1));
    platform::save_block(top_left, bottom_right, save_area);

    platform::KeyString key;
    while (key.empty()) {
        platform::filled_box(top_left, bottom_right, colour);
        wait_phase(key);
        platform::restore_block(top_left, save_area);
        wait_phase(key);
    }
    return key;
}

void run_editor_mode() {
    state::ProgramState& s = state::program_state();
    s.activity = state::Activity::editor;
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
                s.position1 = s.cursor;
                break;
            case EditorCommand::fill_rectangle:
                fill_rectangle(s.position1, s.cursor, s.editor.last_character);
                break;
            case EditorCommand::write:
                write_key(s.key);
                break;
            default:
                s.cursor = moved(s.cursor, command);
                break;
        }
    }
}

}  // namespace editor
