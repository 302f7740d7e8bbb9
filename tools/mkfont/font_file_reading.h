#pragma once
// Reading a console font file as it lies on disk, gzip-compressed or not.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace mkfont {

// The file's bytes, decompressed when it is gzip data; a Refusal when it is not a readable
// regular file, is damaged, or is too large to be a console font.
std::vector<std::uint8_t> read_font_file(const std::filesystem::path& path);

}  // namespace mkfont
