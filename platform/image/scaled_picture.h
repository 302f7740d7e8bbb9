#pragma once
// The screen as a picture larger than its pixels, sharp: each pixel of the 640 x 480 mode a
// square of whole pixels, and the 640 x 350 mode's lines stretched to the same 4:3 picture,
// each repeated as often as the picture's height gives it room, as the window shows it.
#include "platform/image/frame_pixels.h"
#include "platform/vga/vga_adapter.h"

namespace platform {

inline constexpr int smallest_picture_scale = 1;
// 640·scale x 480·scale pixels; black before the first mode.
RgbPicture scaled_picture(const VgaAdapter& adapter, int scale);

// The largest whole scale at which the picture fits width x height; 1 where none does.
int largest_scale_within(int width, int height);

// The picture at the largest whole scale that fits width x height, centred on black in a
// picture of that size (as a desktop's wallpaper); where the desktop is smaller than the
// picture at scale 1, it grows to hold it.
RgbPicture wallpaper_picture(const VgaAdapter& adapter, int width, int height);

}  // namespace platform
