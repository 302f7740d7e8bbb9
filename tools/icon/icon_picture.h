#pragma once
// The program's icon: a square cut from the middle of one of its own pictures, made smaller by
// averaging each icon pixel's share of the picture, so the grown characters blend rather
// than drop out at small sizes.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/image/frame_pixels.h"

namespace icon {

// A picture that cannot be read or made; the message is one line, without the tool's name.
class IconFailure : public std::runtime_error {
  public:
    explicit IconFailure(const std::string& reason) : std::runtime_error(reason) {}
};

using platform::centre_square;
using platform::RgbPicture;

RgbPicture read_png_rgb(const std::filesystem::path& file);

// platform::scale_by_area, refusing a picture without pixels or a size that is not positive.
RgbPicture scale_by_area(const RgbPicture& picture, int size_px);

}  // namespace icon
