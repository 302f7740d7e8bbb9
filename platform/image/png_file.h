#pragma once
// Writing 8-bit RGB pictures as PNG.
#include <cstdint>
#include <cstdio>
#include <span>

namespace platform {

// Into the stream, row by row; false when the picture could not be written.
bool write_png_rgb(std::FILE* out, int width, int height, std::span<const std::uint8_t> rgb);

}  // namespace platform
