/*
 * Builds the start of a run and lets the hosts look into it. The entry starts the machine, resets
 * the program state, hands out a view of it and then runs start-up and the main loop inside the
 * failure route. The loop never returns, so a run ends by a thrown ProgramEnd, whose status
 * becomes the result. The view holds no data of its own: each call reads the current state.
 */
#include "automaton/main_loop.h"
#include "glyphs/draw_glyphs.h"
#include "help/help_screen.h"
#include "platform/program.h"
#include "platform/program_view.h"
#include "platform/services.h"
#include "state/program_state.h"

namespace automaton {
namespace {

constexpr platform::Point screen_centre{320, 240};
constexpr float picture_radius = 160.0f;

void draw_opening_picture() {
    using namespace platform::colour;
    platform::filled_box({0, 0}, {639, 479}, blue);
    platform::circle(screen_centre, picture_radius, red);
    // The fill spreads from the centre until it meets red, so the closed red circle must already
    // be drawn.
    platform::flood_fill(screen_centre, yellow, red);
}

platform::GridPosition grid_position(state::CellPosition p) {
    return {p.row, p.column};
}

// shown_codes reserves by the platform's counts but loops over the state's bounds; these checks
// keep the two the same size.
static_assert(state::last_row - state::first_row + 1 == platform::shown_cell_rows);
static_assert(state::last_column - state::first_column + 1 == platform::shown_cell_columns);

class StateView : public platform::ProgramView {
  public:
    std::int64_t passes() const override { return state::program_state().passes; }
    platform::Activity activity() const override { return state::program_state().activity; }

    platform::ProgramSnapshot snapshot() const override {
        const state::ProgramState& s = state::program_state();
        platform::ProgramSnapshot shot;
        shot.passes = s.passes;
        shot.activity = s.activity;
        shot.delay_count = s.delay_count;
        shot.cursor = grid_position(s.cursor);
        shot.position1 = grid_position(s.position1);
        // Outside editor mode, or with an empty string, the field keeps its default; the test also
        // guards the index [0].
        if (s.activity == state::Activity::editor && !s.editor.last_character.empty())
            shot.last_character = static_cast<unsigned char>(s.editor.last_character[0]);
        shot.rows = state::field_rows;
        shot.columns = state::field_columns;
        shot.cells.reserve(static_cast<std::size_t>(shot.rows * shot.columns));
        // Row by row over the whole field, border included, so a cell lies at row * columns +
        // column.
        for (std::int16_t row = 0; row < state::field_rows; ++row)
            for (std::int16_t column = 0; column < state::field_columns; ++column)
                shot.cells.push_back(s.cells.value(row, column));
        return shot;
    }
    std::vector<unsigned char> shown_codes() const override {
        const state::ProgramState& s = state::program_state();
        std::vector<unsigned char> codes;
        codes.reserve(std::size_t{platform::shown_cell_rows} * platform::shown_cell_columns);
        // Visible cells only, as character codes: value 222 gives code 254.
        for (std::int16_t row = state::first_row; row <= state::last_row; ++row)
            for (std::int16_t column = state::first_column; column <= state::last_column; ++column)
                codes.push_back(static_cast<unsigned char>(s.cells.value(row, column) +
                                                           state::value_of_code_offset));
        return codes;
    }
};

}  // namespace

// What the hosts see of the program state.
const StateView state_view;

void start_up() {
    platform::set_mode(platform::VideoMode::vga_640x480);
    draw_opening_picture();
    help::arm_failure_route();
    state::ProgramState& s = state::program_state();
    s.font = glyphs::load_font_table();
    // The main loop tests the key before its first read, so it must start empty.
    s.key.clear();
    s.cursor = state::start_cursor;
    s.position1 = s.cursor;
    // No delay is the fastest setting; fifty presses of "-" reach the limit of 500.
    s.delay_count = 0;
}

}  // namespace automaton

// The one entry of the program, declared by the platform for the hosts.
int platform::run_program(const RunConfig& config) {
    start_machine(config);
    // Must come before the view is handed out, since the view reads this state.
    state::reset_program_state();
    platform::show_program(automaton::state_view);
    try {
        help::run_on_failure_route([] {
            automaton::start_up();
            automaton::run_main_loop();
        });
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return 0;
}
