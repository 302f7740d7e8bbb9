#include <string>

#include "platform/machine.h"
#include "platform/services.h"

namespace platform {

inline constexpr int fatal_exit_status = 1;
inline constexpr int report_colour = 7;
inline constexpr int report_background_ega_black = 0;

// Nothing is left to catch this failure: say which it was, wait for a key, and end. The
// status is not 0, so that whoever started the program knows it did not end by choice.
void fatal_report(const Failure& failure) {
    const std::string message = "Failure " + std::to_string(static_cast<int>(failure.number())) +
                                ": " + std::string(describe(failure.number()));
    if (Host* host = machine().host) host->fatal_report(message);
    set_mode(VideoMode::ega_640x350);
    text_colours(report_colour, report_background_ega_black);
    // The mode may already be in force with the help screen on it: start on a blank page.
    clear_screen();
    print(message, LineEnd::newline);
    print("Press any key to end.", LineEnd::none);
    while (key_read().empty()) {
    }
    end_program(fatal_exit_status);
}

}  // namespace platform
