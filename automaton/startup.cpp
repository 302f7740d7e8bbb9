/*
 * Brings screen and state to the point where growth can begin: the mode and picture first, then
 * the failure route, the font and the starting values.
 */
#include "automaton/startup.h"

#include "automaton/program_state.h"
#include "glyphs/font_table.h"
#include "help/failure_route.h"
#include "platform/services.h"

namespace automaton {
namespace {

constexpr int blue = 1;
constexpr int red = 4;
constexpr int yellow = 14;
constexpr platform::Point screen_centre{320, 240};
constexpr float picture_radius = 160.0f;

void draw_opening_picture() {
    platform::filled_box({0, 0}, {639, 479}, blue);
    platform::circle(screen_centre, picture_radius, red);
    // Red is the border that stops the fill, so the circle has to be drawn first.
    platform::flood_fill(screen_centre, yellow, red);
}

}  // namespace

void start_up() {
    platform::set_mode(platform::VideoMode::vga_640x480);
    draw_opening_picture();
    help::arm_failure_route();
    ProgramState& s = state();
    s.font = glyphs::load_font_table();
    s.key.clear();
    s.cursor = start_cursor;
    s.position1 = s.cursor;
    s.delay_count = 0;
}

}  // namespace automaton
