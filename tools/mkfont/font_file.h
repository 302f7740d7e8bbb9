#pragma once
// A console font's file as it lies on disk, gzip-compressed or not; POSIX's calls open it, so
// that what is not a regular file is refused rather than waited on.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace mkfont {

// The file's bytes, decompressed when it is gzip data; a Refusal when it is not a readable
// regular file, is damaged, or is too large to be a console font.
std::vector<std::uint8_t> read_font_file(const std::filesystem::path& path);

}  // namespace mkfont
