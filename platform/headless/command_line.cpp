/*
 * Turns the program's arguments into a CommandLine and writes the --help text. Both work from
 * option_names: read_arguments sorts the arguments by it, and options_text lists it for the
 * reader. A default-built CommandLine runs the script from standard input in the working folder,
 * and the arguments given change just the fields they concern.
 */
#include "platform/headless/command_line.h"

#include "platform/command/usage.h"
#include "platform/files/utf8_path.h"

namespace platform::headless {
namespace {

// The table --help is written from, in the order it lists them.
enum Option : std::size_t { folder, help, version };
// Kept in the order of Option's values: parse_command_line casts the option number from
// read_arguments to Option, so a row moved without its enumerator would run another option's case.
const OptionName option_names[] = {
    {"folder", '\0', TakesValue::yes, "DIR",
     "read the font below DIR rather than the working folder"},
    {"help", 'h', TakesValue::no, "", "this text"},
    {"version", '\0', TakesValue::no, "", "the version"},
};
constexpr std::size_t help_column = 19;

}  // namespace

CommandLine parse_command_line(std::span<const char* const> arguments) {
    const GivenArguments given = read_arguments(option_names, arguments);
    if (given.operands.size() > 1)
        throw UsageError("one script at most, not also " + given.operands[1]);
    CommandLine command;
    if (!given.operands.empty()) command.script = given.operands.front();
    // Taken in the order read_arguments gives them, so of two --folder options the later stays.
    // --help and --version are folded into one request by request_with.
    for (const auto& [option, value] : given.options) {
        switch (static_cast<Option>(option)) {
            case folder:
                if (value.empty()) throw UsageError("--folder needs a folder");
                command.folder = path_from_utf8(value);
                break;
            case help:
            case version:
                command.request = request_with(command.request,
                                               option == help ? Request::usage : Request::version);
                break;
        }
    }
    return command;
}

// The statuses are written out by hand: 124 is stopped_status, 3 write_failed_status and 2
// script_error_status in headless_host, so a change there needs one here.
std::string usage_text() {
    return "Usage: trelunax-headless [--folder DIR] [SCRIPT]\n"
           "       trelunax-headless --help | --version\n"
           "\n" +
           wrapped(
               "Runs TRELUNAX with no window, no sound and a virtual clock, driven by the "
               "script in SCRIPT (standard input when it is absent or -): keys, holds, PNG "
               "pictures, text, GIF recordings and JSON state dumps at given virtual times "
               "or growth steps; a tape the window or the page kept is such a script. "
               "Prints what happens as JSON lines. The font is read from fonty/kamenic8.fon "
               "below the working folder, as trelunax reads it; a font that cannot be read, "
               "or is short, gets a line on standard error.",
               0, 0) +
           "\n\n" + options_text(option_names, help_column) + "\n" +
           wrapped(
               "Exit status: the program's own (0 when it ends through the help screen, 1 "
               "after a failure it could not route there), 124 when the script's stop time "
               "came first, 3 when a picture, text, dump or recording or the events could "
               "not be written, 2 for a bad option or a script that cannot be read or "
               "parsed.",
               0, 0) +
           "\n";
}

}  // namespace platform::headless
