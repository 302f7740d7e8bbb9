#pragma once
// Turning the adapter's planes into screen pixels through the palette as it stands.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/vga/vga_adapter.h"

namespace platform {

// 0xAARRGGBB for each colour number.
std::array<std::uint32_t, colour_count> argb_palette(const Palette& palette);

// One scan line of 640 pixels in 0xAARRGGBB.
void convert_line_argb(const VgaAdapter& adapter, int line,
                       const std::array<std::uint32_t, colour_count>& colours, std::uint32_t* out);

// The whole picture of the current mode as 8-bit RGB triples, row by row.
std::vector<std::uint8_t> frame_rgb(const VgaAdapter& adapter);

}  // namespace platform
