#pragma once
// The program's global state, one instance for the whole run.
#include <cstdint>

#include "automaton/cell_field.h"
#include "editor/editor_state.h"
#include "glyphs/draw_glyphs.h"
#include "glyphs/font_table.h"
#include "help/failure_route.h"
#include "platform/keyboard/key_string.h"

namespace automaton {

enum class Activity { growing, editor, help };

inline constexpr CellPosition start_cursor{30, 40};

struct ProgramState {
    platform::KeyString key;
    std::int16_t delay_count = 0;
    CellPosition cursor = start_cursor;
    CellPosition position1 = start_cursor;
    glyphs::FontTable font;
    CellField cells;
    help::FailureRouteState failure_route;
    glyphs::BlitterState blitter;
    editor::EditorState editor;
    // What the program is doing and how many growth steps it has made, for those who watch it.
    Activity activity = Activity::growing;
    std::int64_t passes = 0;
};

namespace detail {
// The one program state of the run; set by reset_state.
extern ProgramState* current_state;
}  // namespace detail

inline ProgramState& state() {
    return *detail::current_state;
}
void reset_state();

}  // namespace automaton
