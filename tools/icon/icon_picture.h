#pragma once
// The program's icon: a square cut from the middle of one of its own pictures, made smaller by
// averaging each icon pixel's share of the picture, so the grown characters blend rather
// than drop out at small sizes.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace icon {

// A picture that cannot be read or made; the message is one line, without the tool's name.
class IconFailure : public std::runtime_error {
  public:
    explicit IconFailure(const std::string& reason) : std::runtime_error(reason) {}
};

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
};

RgbPicture read_png_rgb(const std::filesystem::path& file);

// The largest square centred in the picture.
RgbPicture centre_square(const RgbPicture& picture);

// The whole picture in size_px x size_px pixels, each the area-weighted mean of what it covers.
RgbPicture scale_by_area(const RgbPicture& picture, int size_px);

}  // namespace icon
