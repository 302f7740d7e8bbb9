#pragma once
// Pictures of the screen: the adapter's planes turned into pixels through the palette as it
// stands, and the program's icon made of such a picture.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/vga/vga_adapter.h"

namespace platform {

// The colour numbers of one group of 8 pixels, leftmost first, from the planes' bytes at its
// offset: how every host and the recorder read the frame.
using GroupColours = std::array<std::uint8_t, pixels_per_group>;
GroupColours group_colours(const PlaneBytes& planes);

// 0xAARRGGBB for each colour number.
std::array<std::uint32_t, colour_count> argb_palette(const Palette& palette);

// One scan line of 640 pixels in 0xAARRGGBB.
void convert_line_argb(const VgaAdapter& adapter, int line,
                       const std::array<std::uint32_t, colour_count>& colours, std::uint32_t* out);

// The height of the 4:3 picture the modes are shown in, at their own width.
inline constexpr int picture_height = screen_width * 3 / 4;

// The size of a saved screenshot, in the window and on the page alike: the 4:3 picture at
// twice the width of its modes.
inline constexpr int saved_picture_width = 2 * screen_width;
inline constexpr int saved_picture_height = 2 * picture_height;

// The whole picture of the current mode as 8-bit RGB triples, row by row.
std::vector<std::uint8_t> frame_rgb(const VgaAdapter& adapter);

// The program's icon: a square cut from the middle of one of its own pictures, made smaller by
// averaging each icon pixel's share of the picture, so the grown characters blend rather
// than drop out at small sizes.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
};

// The largest square centred in the picture.
RgbPicture centre_square(const RgbPicture& picture);
// The same of the adapter's frame, made without a copy of the whole frame.
RgbPicture frame_centre_square(const VgaAdapter& adapter);

// The whole picture, which has pixels, in size_px x size_px pixels (size_px > 0), each the
// area-weighted mean of what it covers.
RgbPicture scale_by_area(const RgbPicture& picture, int size_px);

}  // namespace platform
