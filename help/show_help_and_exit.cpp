#include "help/show_help_and_exit.h"

#include "automaton/program_state.h"
#include "help/help_text.h"
#include "platform/services.h"

namespace help {

void show_help_and_exit() {
    automaton::state().activity = automaton::Activity::help;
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
    while (platform::key_read().empty()) {
    }
    platform::end_program();
}

}  // namespace help
