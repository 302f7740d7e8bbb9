#pragma once
// The program's icon: a square cut from the middle of one of its own pictures, made smaller by
// averaging each icon pixel's share of the picture, so the grown characters blend rather
// than drop out at small sizes.
#include <cstdint>
#include <vector>

namespace platform {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
};

// The largest square centred in the picture.
RgbPicture centre_square(const RgbPicture& picture);

// The whole picture, which has pixels, in size_px x size_px pixels (size_px > 0), each the
// area-weighted mean of what it covers.
RgbPicture scale_by_area(const RgbPicture& picture, int size_px);

}  // namespace platform
