#pragma once
// PrintScreen: the 4:3 picture as the window shows it, saved as a PNG of fixed size under a
// name made of the local time, never replacing a file. Recordings take names the same way.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/vga/vga_adapter.h"

namespace platform::sdl {

inline constexpr int screenshot_width = 1280;
inline constexpr int screenshot_height = 960;

// Enough for a file every second of the same second's name, and a bound on the search.
inline constexpr int max_name_attempts = 1000;

// trelunax-YYYYMMDD-HHMMSS.EXTENSION; a later attempt adds -1, -2, ... before the extension.
std::string timestamped_name(const std::tm& local_time, int attempt, const char* extension);

struct SavedScreenshot {
    std::optional<std::filesystem::path> file;  // nothing when none could be written
    std::string failure_reason;
};

SavedScreenshot save_screenshot(const VgaAdapter& adapter, const std::filesystem::path& folder,
                                const std::tm& local_time);

}  // namespace platform::sdl
