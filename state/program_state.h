#pragma once
// The program's global state, one instance for the whole run. Data only: every folder of the
// program reads and writes it, and it includes nothing of theirs.
#include <cstdint>

#include "platform/keyboard/key_string.h"
#include "platform/program_view.h"
#include "state/cell_field.h"
#include "state/font_table.h"

namespace state {

using platform::Activity;

inline constexpr CellPosition start_cursor{30, 40};

// Once armed, a failure leads to the help and exit screen; while one is being handled, a
// second ends in the fatal report.
struct FailureRouteState {
    bool armed = false;
    bool handling = false;
};

// Editor mode's own state: the last character written, empty on every entry.
struct EditorState {
    platform::KeyString last_character;
};

struct ProgramState {
    platform::KeyString key;
    std::int16_t delay_count = 0;
    CellPosition cursor = start_cursor;
    CellPosition position1 = start_cursor;
    FontTable font;
    CellField cells;
    FailureRouteState failure_route;
    EditorState editor;
    // What the program is doing and how many growth steps it has made, for those who watch it.
    Activity activity = Activity::growing;
    std::int64_t passes = 0;
};

namespace detail {
// The one program state of the run; set by reset_program_state.
extern ProgramState* current_state;
}  // namespace detail

inline ProgramState& program_state() {
    return *detail::current_state;
}
void reset_program_state();

}  // namespace state
