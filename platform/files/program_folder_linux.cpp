/*
 * Reads the kernel's /proc/self/exe link and gives the folder of its target, or nothing when that
 * fails.
 */
#include <system_error>

#include "platform/files/program_folder.h"

namespace platform {

std::optional<std::filesystem::path> program_folder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) return std::nullopt;
    return program.parent_path();
}

}  // namespace platform
