/*
 * Reads the arguments from left to right into a CommandLine, throwing UsageError at the first one
 * it cannot accept. Arguments splits each item into a name and perhaps an attached value; the
 * parser then picks the branch by name and calls either value() or no_value(). Reading goes on
 * after --help or --version, so a bad option behind them is still an error. When an option is
 * repeated, the last one counts.
 */
#include "platform/sdl/command_line.h"

#include <charconv>
#include <string_view>

namespace platform::sdl {
namespace {

// "--scale 3" and "--scale=3" alike; the value of an option that takes one.
class Arguments {
  public:
    explicit Arguments(std::span<const char* const> arguments) : arguments_(arguments) {}

    // Only the first equals sign splits, so "--folder=a=b" gives the name "--folder" and the value
    // "a=b". An argument with a single dash is kept whole: "-h=1" becomes an unknown option.
    bool next() {
        if (at_ >= arguments_.size()) return false;
        const std::string_view argument = arguments_[at_++];
        const auto equals = argument.find('=');
        const bool long_with_value = argument.starts_with("--") && equals != argument.npos;
        name_ = long_with_value ? argument.substr(0, equals) : argument;
        has_attached_ = long_with_value;
        attached_ = long_with_value ? argument.substr(equals + 1) : std::string_view();
        return true;
    }
    std::string_view name() const { return name_; }
    // Without an attached value this consumes the next argument, whatever it looks like: "--folder
    // --window" reads from a folder named "--window". Call it once for each option, or it takes a
    // further argument. An attached value may be empty.
    std::string_view value() {
        if (has_attached_) return attached_;
        if (at_ >= arguments_.size()) throw UsageError(std::string(name_) + " needs a value");
        return arguments_[at_++];
    }
    void no_value() const {
        if (has_attached_) throw UsageError(std::string(name_) + " takes no value");
    }

  private:
    // The names and values are views into these strings, which must outlive the parsing.
    std::span<const char* const> arguments_;
    std::size_t at_ = 0;
    std::string_view name_;
    bool has_attached_ = false;
    std::string_view attached_;
};

int scale_of(std::string_view text) {
    int scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    // from_chars stops at the first character that is no digit, so the end is checked too: "3x"
    // parses as 3 but is refused. Empty text and numbers too large for an int come back as errors.
    if (error != std::errc() || end != text.data() + text.size() || scale < min_window_scale ||
        scale > max_window_scale)
        throw UsageError("--scale takes a whole number from " + std::to_string(min_window_scale) +
                         " to " + std::to_string(max_window_scale) + ", not \"" +
                         std::string(text) + "\"");
    return scale;
}

}  // namespace

CommandLine parse_command_line(std::span<const char* const> arguments) {
    CommandLine command;
    Arguments given(arguments);
    while (given.next()) {
        const std::string_view name = given.name();
        if (name == "--scale") {
            command.scale = scale_of(given.value());
        } else if (name == "--folder") {
            const std::string_view folder = given.value();
            if (folder.empty()) throw UsageError("--folder needs a folder");
            command.folder = std::filesystem::path(folder);
        } else if (name == "--fullscreen" || name == "--window") {
            given.no_value();
            command.start =
                name == "--fullscreen" ? WindowStart::fullscreen : WindowStart::windowed;
        } else if (name == "--help" || name == "-h") {
            given.no_value();
            command.request = Request::usage;
        } else if (name == "--version") {
            given.no_value();
            // Help wins over the version in either order: --version replaces only the default
            // request, while --help replaces whatever was there.
            if (command.request == Request::run) command.request = Request::version;
        } else if (name.starts_with("-")) {
            throw UsageError("unknown option " + std::string(name));
        } else {
            throw UsageError("unexpected argument " + std::string(name));
        }
    }
    return command;
}

// The scale range and default start are written out in this text, so a change to min_window_scale,
// max_window_scale or WindowStart's default must be made here as well.
std::string usage_text() {
    return "Usage: trelunax [--fullscreen | --window] [--scale N] [--folder DIR]\n"
           "       trelunax --help | --version\n"
           "\n"
           "A pattern of characters grows in 80 x 60 cells on a 640 x 480, 16-colour screen, in\n"
           "a window, at the pace of the PC it was made for.\n"
           "\n"
           "  --fullscreen     start on the full screen\n"
           "  --window         start in a window (the default)\n"
           "  --scale N        the window's first size, N times 640 x 480 (1 to 8; by default\n"
           "                   the largest that fits the desktop)\n"
           "  --folder DIR     read the font below DIR rather than the working folder, and\n"
           "                   save screenshots in the pictures folder (XDG_PICTURES_DIR, else\n"
           "                   the home folder)\n"
           "  -h, --help       this text\n"
           "  --version        the version\n"
           "\n"
           "Keys: - and + slower and faster; Enter editor mode (type into the cells, arrows\n"
           "move, Insert marks a corner, Delete fills the rectangle, Enter or Esc go back);\n"
           "Esc or F1 the help screen in Czech, where any key ends the program. Pause holds\n"
           "the program until the next key. Alt+Enter or F11 full screen; PrintScreen saves\n"
           "the picture as trelunax-YYYYMMDD-HHMMSS.png; F12 records the screen as\n"
           "trelunax-YYYYMMDD-HHMMSS.gif until F12 again.\n"
           "\n"
           "The font: fonty/kamenic8.fon below the working folder (or DIR), names in any case,\n"
           "256 records of 16 bytes; trelunax-mkfont makes one. Without it the help screen\n"
           "shows at once.\n"
           "\n"
           "Exit status: 0 when it ends through the help screen or the window is closed, 1\n"
           "when no window can be opened or a failure is reported, 2 for a bad option.\n";
}

}  // namespace platform::sdl
