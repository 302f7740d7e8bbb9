#include "help/help_screen.h"

#include <new>

#include "platform/services.h"
#include "state/program_state.h"

namespace help {
namespace {

constexpr int title_colour = platform::colour::light_cyan;
constexpr int body_colour = platform::colour::light_grey;
constexpr int prompt_colour = platform::colour::light_red;
// Blue as an EGA colour value (xxrgbRGB), for palette entry 0.
constexpr int background_ega_blue = 1;

void take_failure_route(const platform::Failure& failure) {
    state::FailureRouteState& route = state::program_state().failure_route;
    if (!route.armed || route.handling) platform::fatal_report(failure);
    route.handling = true;
    run_on_failure_route(show_help_and_exit);
}

}  // namespace

void show_help_and_exit() {
    state::program_state().activity = state::Activity::help;
    platform::set_mode(platform::VideoMode::ega_640x350);
    // Setting the mode in force changes nothing, and the screen starts again in that mode
    // after a failure inside it: clear it so the page always begins top-left on a blank screen.
    platform::clear_screen();
    platform::text_colours(title_colour, background_ega_blue);
    platform::print(help_lines.front(), platform::LineEnd::newline);
    platform::text_colours(body_colour);
    for (std::size_t i = 1; i < help_lines.size(); ++i)
        platform::print(help_lines[i], platform::LineEnd::newline);
    platform::text_colours(prompt_colour);
    platform::print(help_prompt, platform::LineEnd::none);
    // Any key ends the wait; which one does not matter.
    platform::wait_for_key();
    platform::end_program();
}

void arm_failure_route() {
    state::program_state().failure_route.armed = true;
}

void run_on_failure_route(const std::function<void()>& activity) {
    try {
        activity();
    } catch (const platform::Failure& failure) {
        take_failure_route(failure);
    } catch (const std::bad_alloc&) {
        // Memory exhausted is a failure of the platform like any other.
        take_failure_route(platform::Failure(platform::FailureNumber::out_of_memory));
    }
}

}  // namespace help
