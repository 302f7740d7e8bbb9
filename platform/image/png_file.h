#pragma once
// Writing 8-bit RGB pictures as PNG files.
#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

// False when the file cannot be written. exclusive: never replaces an existing file.
enum class Overwrite { allowed, never };
bool write_png_rgb(const std::filesystem::path& file, int width, int height,
                   std::span<const std::uint8_t> rgb, Overwrite overwrite);

}  // namespace platform
