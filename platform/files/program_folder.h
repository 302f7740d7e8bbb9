#pragma once
// Where the running program's own file is, as the system tells it.
#include <filesystem>
#include <optional>

namespace platform {

// The folder holding the running program, symbolic links resolved; nothing when the system
// will not say.
std::optional<std::filesystem::path> program_folder();

}  // namespace platform
