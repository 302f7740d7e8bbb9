#pragma once
// Resolving a relative DOS path ("fonty\kamenic8.fon") below a folder of a file system that
// tells upper from lower case: each name is matched without regard to case, an exact match
// first, else the first match in byte order.
#include <filesystem>
#include <string_view>

namespace platform {

enum class PathLookup { found, file_missing, folder_missing };

struct ResolvedPath {
    // found: the file; file_missing: where it would be, its folders all there;
    // folder_missing: the first folder on the way that is not there (or is no folder).
    std::filesystem::path path;
    PathLookup lookup;
};

// A missing folder (or an empty DOS path) is what the caller reports as path not found.
ResolvedPath resolve_dos_path(const std::filesystem::path& base, std::string_view dos_path);

// The path as written, below the folder, not matched against what is on disk.
std::filesystem::path dos_path_below(const std::filesystem::path& base, std::string_view dos_path);

}  // namespace platform
