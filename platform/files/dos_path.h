#pragma once
// Resolving a relative DOS path ("fonty\kamenic8.fon") below a folder of a file system that
// tells upper from lower case: each name is matched without regard to case, an exact match
// first, else the first match in byte order.
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

struct ResolvedPath {
    std::filesystem::path path;
    bool found;  // false: the folders exist, the last name does not
};

// Empty when a folder on the way is missing, which the caller reports as path not found.
std::optional<ResolvedPath> resolve_dos_path(const std::filesystem::path& base,
                                             std::string_view dos_path);

}  // namespace platform
