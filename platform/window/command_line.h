#pragma once
// trelunax's command line, read apart from the window so that it can be judged without one.
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/command/command_line.h"
#include "platform/machine_time.h"

namespace platform::window {

// --at: a moment of the tape, or its end.
struct ReplayMoment {
    bool end = false;
    Microseconds at_us = 0;
};
enum class WindowStart { windowed, fullscreen };

inline constexpr int min_window_scale = 1;
inline constexpr int max_window_scale = 8;

struct CommandLine {
    Request request = Request::run;
    WindowStart start = WindowStart::windowed;
    // The window's first size in whole multiples of 640 x 480; nothing: the largest that
    // fits the desktop.
    std::optional<int> scale;
    // The folder whose fonty/kamenic8.fon is read; nothing: the working folder as found.
    std::optional<std::filesystem::path> folder;
    // Where the run is kept as a tape at its end.
    std::optional<std::filesystem::path> tape;
    // A tape to play from the start before the keyboard is the user's.
    std::optional<std::filesystem::path> replay;
    // Where the replay starts, at once.
    std::optional<ReplayMoment> replay_at;
    // Go on with the last run kept that did not end.
    bool resume = false;
};

using platform::usage_error_status;
using platform::UsageError;

// The arguments after the program's name; a UsageError for what it does not understand.
CommandLine parse_command_line(std::span<const char* const> arguments);

std::string usage_text();

}  // namespace platform::window
