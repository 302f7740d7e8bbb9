/*
 * Enlarges the adapter's frame by a whole number into an RGB picture, alone or centred on black.
 * Pixels are repeated across, while lines are spread over the 4:3 height, so modes of different
 * heights give the same size. Both pictures start black and are filled by one drawing routine,
 * which does not clip: its target must hold the whole scaled picture.
 */
#include "platform/image/scaled_picture.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr int rgb_bytes = 3;

// One line of the frame as RGB, each pixel repeated `scale` times.
void scaled_line(const VgaAdapter& adapter, int line,
                 const std::array<std::uint32_t, colour_count>& colours, int scale,
                 std::vector<std::uint32_t>& pixels, std::uint8_t* out) {
    convert_line_argb(adapter, line, colours, pixels.data());
    for (const std::uint32_t pixel : pixels)
        for (int copy = 0; copy < scale; ++copy) {
            *out++ = static_cast<std::uint8_t>(pixel >> 16);
            *out++ = static_cast<std::uint8_t>(pixel >> 8);
            *out++ = static_cast<std::uint8_t>(pixel);
        }
}

// Draws the picture at `scale` into `target` (target_width pixels a row) from (left, top).
void draw_scaled(const VgaAdapter& adapter, int scale, std::uint8_t* target, int target_width,
                 int left, int top) {
    const int height = adapter.height();
    // With no lines to show, the target stays black.
    if (height == 0) return;
    const auto colours = argb_palette(adapter.palette());
    std::vector<std::uint32_t> pixels(screen_width);
    const auto row_bytes = static_cast<std::size_t>(target_width) * rgb_bytes;
    const std::size_t line_bytes = static_cast<std::size_t>(screen_width) * scale * rgb_bytes;
    const int scaled_height = picture_height * scale;
    // Matches no line, so the first row is converted, having none above it to copy.
    int converted = -1;
    for (int y = 0; y < scaled_height; ++y) {
        // The frame's line this row of the picture shows, rows spread evenly over its height.
        const int line = static_cast<int>(std::int64_t{y} * height / scaled_height);
        std::uint8_t* row = target + (static_cast<std::size_t>(top) + y) * row_bytes +
                            static_cast<std::size_t>(left) * rgb_bytes;
        // Lines do not go back as y grows, so a repeated one is in the row just above.
        if (line == converted) {
            std::memcpy(row, row - row_bytes, line_bytes);
            continue;
        }
        scaled_line(adapter, line, colours, scale, pixels, row);
        converted = line;
    }
}

RgbPicture black_picture(int width, int height) {
    return {width, height,
            std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * rgb_bytes)};
}

}  // namespace

RgbPicture scaled_picture(const VgaAdapter& adapter, int scale) {
    RgbPicture picture = black_picture(screen_width * scale, picture_height * scale);
    draw_scaled(adapter, scale, picture.rgb.data(), picture.width, 0, 0);
    return picture;
}

// For 1920 x 1080 the smaller of 3 and 2 is taken, then raised to the lower bound if below it; the
// scaled picture may then exceed the area.
int largest_scale_within(int width, int height) {
    return std::max(smallest_picture_scale,
                    std::min(width / screen_width, height / picture_height));
}

RgbPicture wallpaper_picture(const VgaAdapter& adapter, int width, int height) {
    const int scale = largest_scale_within(width, height);
    const int picture_width = screen_width * scale;
    const int scaled_height = picture_height * scale;
    // Growing to the scaled picture keeps the margins from going negative, so the result can be
    // larger than asked.
    RgbPicture picture =
        black_picture(std::max(width, picture_width), std::max(height, scaled_height));
    // At scale 2 in 1920 x 1080 the margins are 320 and 60.
    draw_scaled(adapter, scale, picture.rgb.data(), picture.width,
                (picture.width - picture_width) / 2, (picture.height - scaled_height) / 2);
    return picture;
}

}  // namespace platform
