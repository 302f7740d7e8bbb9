#pragma once
// Where the user keeps pictures, found as `xdg-user-dir PICTURES` finds it.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform::sdl {

// The value of an environment variable, nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

std::optional<std::string> process_environment(const char* name);

// XDG_PICTURES_DIR from user-dirs.dirs in XDG_CONFIG_HOME (default ~/.config), else from the
// environment, else the home folder. A pictures folder that is not there, or not written as
// "$HOME/..." or an absolute path, gives way to the home folder.
std::filesystem::path pictures_folder(const EnvironmentLookup& environment);

}  // namespace platform::sdl
