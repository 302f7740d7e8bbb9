#include "platform/image/frame_pixels.h"

namespace platform {

std::array<std::uint32_t, colour_count> argb_palette(const Palette& palette) {
    std::array<std::uint32_t, colour_count> colours{};
    for (int c = 0; c < colour_count; ++c) {
        const Rgb rgb = palette.rgb(c);
        colours[c] =
            0xFF000000u | (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
    }
    return colours;
}

void convert_line_argb(const VgaAdapter& adapter, int line,
                       const std::array<std::uint32_t, colour_count>& colours, std::uint32_t* out) {
    const DisplayMemory& memory = adapter.memory();
    const std::size_t base = static_cast<std::size_t>(line) * bytes_per_line;
    const auto& p0 = memory.plane(0);
    const auto& p1 = memory.plane(1);
    const auto& p2 = memory.plane(2);
    const auto& p3 = memory.plane(3);
    for (int byte = 0; byte < bytes_per_line; ++byte) {
        const std::size_t offset = base + byte;
        const unsigned b0 = p0[offset], b1 = p1[offset], b2 = p2[offset], b3 = p3[offset];
        for (int bit = 7; bit >= 0; --bit) {
            const unsigned colour = ((b0 >> bit) & 1) | (((b1 >> bit) & 1) << 1) |
                                    (((b2 >> bit) & 1) << 2) | (((b3 >> bit) & 1) << 3);
            *out++ = colours[colour];
        }
    }
}

std::vector<std::uint8_t> frame_rgb(const VgaAdapter& adapter) {
    const int height = adapter.height();
    const auto colours = argb_palette(adapter.palette());
    std::vector<std::uint32_t> line(screen_width);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(screen_width) * height * 3);
    for (int y = 0; y < height; ++y) {
        convert_line_argb(adapter, y, colours, line.data());
        for (const std::uint32_t pixel : line) {
            rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
            rgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
            rgb.push_back(static_cast<std::uint8_t>(pixel));
        }
    }
    return rgb;
}

}  // namespace platform
