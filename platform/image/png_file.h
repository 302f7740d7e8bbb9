#pragma once
// Writing 8-bit RGB pictures as PNG.
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/files/whole_file.h"

namespace platform {

// Into the sink, row by row; false when the picture could not be written whole.
bool write_png_rgb(const ByteSink& out, int width, int height, std::span<const std::uint8_t> rgb);

// As a file, written whole or not at all.
WriteResult save_png_rgb(const std::filesystem::path& file, int width, int height,
                         std::span<const std::uint8_t> rgb, Overwrite overwrite);

}  // namespace platform
