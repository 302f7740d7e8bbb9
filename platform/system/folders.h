#pragma once
// The folders the operating system keeps for the user.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform::system {

// The value of an environment variable as UTF-8, nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

std::optional<std::string> process_environment(const char* name);

// Where the user keeps pictures. Linux: as `xdg-user-dir PICTURES` finds it, XDG_PICTURES_DIR
// from user-dirs.dirs in XDG_CONFIG_HOME (default ~/.config), else from the environment, else
// the home folder; a pictures folder that is not there, or not written as "$HOME/..." or an
// absolute path, gives way to the home folder. Windows: the user's Pictures folder, else the
// profile folder.
std::filesystem::path pictures_folder(const EnvironmentLookup& environment);

// Where programs keep the user's state between runs, the program's own folder to be made in it.
// Linux: XDG_STATE_HOME when it is an absolute path, else ~/.local/state. Windows: the local
// application data folder, else LOCALAPPDATA.
std::filesystem::path state_folder(const EnvironmentLookup& environment);

}  // namespace platform::system
