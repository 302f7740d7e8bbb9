/*
 * Turns the program's arguments into a CommandLine and writes the --help text. One table,
 * option_names, serves both: read_arguments matches the arguments against it, and options_text
 * lists it. Parsing goes in two stages: each option's value is checked as it is met, then the
 * combinations are checked once all are known. Whatever is not accepted leaves as a UsageError, so
 * a CommandLine that is returned has passed the checks made here.
 */
#include "platform/window/command_line.h"

#include <charconv>
#include <string_view>

#include "platform/command/usage.h"
#include "platform/files/utf8_path.h"
#include "platform/tape/script_words.h"
#include "platform/window/usage_words.h"

namespace platform::window {
namespace {

// The table --help is written from, in the order it lists them.
enum Option : std::size_t {
    // Each value is the index of its row in option_names, and parse_command_line casts the index
    // it is given back to an Option. A new option needs its place in both lists, or the switch
    // acts on the wrong one.
    fullscreen,
    window,
    scale,
    folder,
    tape,
    replay,
    at,
    resume,
    help,
    version
};
// Some rows are put together from strings at run time, so the table is filled during static
// initialisation and must not be used by another file's static initialisers.
const OptionName option_names[] = {
    {"fullscreen", '\0', TakesValue::no, "", "start on the full screen"},
    {"window", '\0', TakesValue::no, "", "start in a window (the default)"},
    {"scale", '\0', TakesValue::yes, "N",
     "the window's first size, N times 640 x 480 (" + std::to_string(min_window_scale) + " to " +
         std::to_string(max_window_scale) + "; by default the largest that fits the desktop)"},
    {"folder", '\0', TakesValue::yes, "DIR",
     "read the font below DIR rather than the working folder, and save screenshots in " +
         std::string(pictures_folder_words())},
    {"tape", '\0', TakesValue::yes, "FILE",
     "keep the run as a tape in FILE when it ends, for --replay and trelunax-headless to "
     "replay exactly"},
    {"replay", '\0', TakesValue::yes, "FILE",
     "play the tape in FILE from the start, then the keyboard is yours; while it plays, Space "
     "pauses and goes on, Right or Up plays faster (x2 up to x64, then as fast as it goes), "
     "Left or Down slower, End skips to the end and Esc takes over at once"},
    {"at", '\0', TakesValue::yes, "SECONDS|end",
     "start the replay at that moment of the tape, at once, or with end at its end, where the "
     "keyboard is yours"},
    {"resume", '\0', TakesValue::no, "",
     "go on with the last run that did not end through the help screen (the window keeps each "
     "run as it goes, in " +
         std::string(kept_runs_folder_words()) + ")"},
    {"help", 'h', TakesValue::no, "", "this text"},
    {"version", '\0', TakesValue::no, "", "the version"},
};
constexpr std::size_t help_column = 19;

ReplayMoment replay_moment_of(std::string_view text) {
    if (text == "end") return {true, 0};
    // Before :: only namespaces and types are looked up, so tape is the namespace here and not the
    // enumerator above.
    const auto at_us = tape::seconds_of(text);
    if (!at_us)
        throw UsageError("--at takes seconds of the tape or \"end\", not \"" + std::string(text) +
                         "\"");
    return {false, *at_us};
}

// The whole text must be the number: "2x" stops from_chars before the end, "" and "+2" are no
// number to it, and one too large for an int comes back as an error. "0" and "9" parse but fall
// outside the bounds of 1 to 8.
int scale_of(std::string_view text) {
    int scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc() || end != text.data() + text.size() || scale < min_window_scale ||
        scale > max_window_scale)
        throw UsageError("--scale takes a whole number from " + std::to_string(min_window_scale) +
                         " to " + std::to_string(max_window_scale) + ", not \"" +
                         std::string(text) + "\"");
    return scale;
}

}  // namespace

// Expects the arguments without the program's name; a first operand of any kind is refused.
CommandLine parse_command_line(std::span<const char* const> arguments) {
    const GivenArguments given = read_arguments(option_names, arguments);
    if (!given.operands.empty()) throw UsageError("unexpected argument " + given.operands.front());
    CommandLine command;
    // Options are taken in the order given and a later one overwrites an earlier: --fullscreen
    // --window starts in a window, and --scale 2 --scale 3 gives 3.
    for (const auto& [option, value] : given.options) {
        switch (static_cast<Option>(option)) {
            case scale:
                command.scale = scale_of(value);
                break;
            case folder:
                // An empty path would still fill the optional, and so count as a folder given.
                if (value.empty()) throw UsageError("--folder needs a folder");
                command.folder = path_from_utf8(value);
                break;
            case tape:
            case replay:
                if (value.empty())
                    throw UsageError(std::string(option == tape ? "--tape" : "--replay") +
                                     " needs a file");
                (option == tape ? command.tape : command.replay) = path_from_utf8(value);
                break;
            case at:
                command.replay_at = replay_moment_of(value);
                break;
            case resume:
                command.resume = true;
                break;
            case fullscreen:
            case window:
                command.start =
                    option == fullscreen ? WindowStart::fullscreen : WindowStart::windowed;
                break;
            case help:
            case version:
                // Folded into the request made so far rather than assigned, so that request_with
                // settles what --help and --version together give.
                command.request = request_with(command.request,
                                               option == help ? Request::usage : Request::version);
                break;
        }
    }
    // Help and version skip the checks of combinations: --at 5 --help is accepted. A bad value is
    // still refused, as --scale 9 --help throws in the loop above.
    if (command.request != Request::run) return command;
    // Checked only after the loop, as options may come in any order: --at 5 --replay FILE is as
    // good as the other way round.
    if (command.resume && command.replay)
        throw UsageError("--resume and --replay cannot be given together");
    if (command.replay_at && !command.replay)
        throw UsageError("--at needs --replay FILE, the tape it is a moment of");
    return command;
}

// Only the list of options comes from the table. The synopsis and the paragraph on keys are
// written by hand and must be changed along with the options and keys they describe.
std::string usage_text() {
    return "Usage: trelunax [--fullscreen | --window] [--scale N] [--folder DIR]\n"
           "                [--tape FILE] [--replay FILE [--at SECONDS|end] | --resume]\n"
           "       trelunax --help | --version\n"
           "\n" +
           wrapped(
               "A pattern of characters grows in 80 x 60 cells on a 640 x 480, 16-colour "
               "screen, in a window, at the pace of the PC it was made for.",
               0, 0) +
           "\n\n" + options_text(option_names, help_column) + "\n" +
           wrapped(
               "Keys: - and + slower and faster; Enter editor mode (type into the cells, "
               "arrows move, Insert marks a corner, Delete fills the rectangle, Enter or Esc "
               "go back); Esc or F1 the help screen in Czech, where any key ends the "
               "program. Pause holds the program until the next key. Alt+Enter or F11 full "
               "screen; PrintScreen saves the picture as trelunax-YYYYMMDD-HHMMSS.png; F12 "
               "records the screen as trelunax-YYYYMMDD-HHMMSS.gif until F12 again; F9 "
               "keeps a tape of the run, saved as trelunax-YYYYMMDD-HHMMSS.tape by F9 "
               "again.",
               0, 0) +
           "\n\n" + wrapped(font_words(), 0, 0) + "\n\n" +
           wrapped(
               "Exit status: 0 when it ends through the help screen or the window is "
               "closed, 1 when no window can be opened, a tape cannot be replayed or a "
               "failure is reported, 2 for a bad option.",
               0, 0) +
           "\n";
}

}  // namespace platform::window
