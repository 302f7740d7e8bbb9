#include "platform/image/frame_pixels.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// For each plane byte, its 8 bits as bytes of 0 or 1 in the order of the pixels they belong
// to, leftmost first. Shifted by the plane and or-ed together, four of them give the colour
// numbers of a group: each byte keeps to itself, whatever the byte order of the machine.
using GroupBits = std::array<std::uint64_t, 256>;
GroupBits make_group_bits() {
    GroupBits table{};
    for (unsigned value = 0; value < 256; ++value) {
        GroupColours bits{};
        for (int pixel = 0; pixel < pixels_per_group; ++pixel)
            bits[pixel] = (value >> (pixels_per_group - 1 - pixel)) & 1u;
        std::memcpy(&table[value], bits.data(), sizeof table[value]);
    }
    return table;
}

const GroupBits group_bits = make_group_bits();

}  // namespace

GroupColours group_colours(const PlaneBytes& planes) {
    std::uint64_t numbers = 0;
    for (int p = 0; p < plane_count; ++p) numbers |= group_bits[planes[p]] << p;
    GroupColours colours;
    std::memcpy(colours.data(), &numbers, sizeof numbers);
    return colours;
}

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
    for (int byte = 0; byte < bytes_per_line; ++byte) {
        const auto offset = static_cast<std::uint16_t>(base + byte);
        for (const std::uint8_t number : group_colours(memory.planes_at(offset)))
            *out++ = colours[number];
    }
}

namespace {

constexpr int rgb_bytes = 3;

// The frame's pixels in [left, left + width) x [top, top + height), as RGB triples row by row.
std::vector<std::uint8_t> rgb_of_area(const VgaAdapter& adapter, int left, int width, int top,
                                      int height) {
    const auto colours = argb_palette(adapter.palette());
    std::vector<std::uint32_t> line(screen_width);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * rgb_bytes);
    for (int y = top; y < top + height; ++y) {
        convert_line_argb(adapter, y, colours, line.data());
        for (int x = left; x < left + width; ++x) {
            rgb.push_back(static_cast<std::uint8_t>(line[x] >> 16));
            rgb.push_back(static_cast<std::uint8_t>(line[x] >> 8));
            rgb.push_back(static_cast<std::uint8_t>(line[x]));
        }
    }
    return rgb;
}

}  // namespace

std::vector<std::uint8_t> frame_rgb(const VgaAdapter& adapter) {
    return rgb_of_area(adapter, 0, screen_width, 0, adapter.height());
}

RgbPicture frame_centre_square(const VgaAdapter& adapter) {
    const int side = std::min(screen_width, adapter.height());
    const int left = (screen_width - side) / 2;
    const int top = (adapter.height() - side) / 2;
    return {side, side, rgb_of_area(adapter, left, side, top, side)};
}

namespace {

// How much of source pixel `source` (of source_count) falls into target pixel `target` (of
// target_count), in units of 1 / target_count of a source pixel. Target pixel t covers
// [t * source_count, (t + 1) * source_count) on that scale; source pixel s covers
// [s * target_count, (s + 1) * target_count).
std::int64_t overlap(int target, int target_count, int source, int source_count) {
    const std::int64_t begin = std::max<std::int64_t>(std::int64_t{target} * source_count,
                                                      std::int64_t{source} * target_count);
    const std::int64_t end = std::min<std::int64_t>(std::int64_t{target + 1} * source_count,
                                                    std::int64_t{source + 1} * target_count);
    return end > begin ? end - begin : 0;
}

}  // namespace

RgbPicture centre_square(const RgbPicture& picture) {
    const int side = std::min(picture.width, picture.height);
    const int left = (picture.width - side) / 2;
    const int top = (picture.height - side) / 2;
    RgbPicture square{side, side, {}};
    square.rgb.reserve(static_cast<std::size_t>(side) * side * rgb_bytes);
    for (int y = top; y < top + side; ++y) {
        const auto row = picture.rgb.begin() +
                         (static_cast<std::ptrdiff_t>(y) * picture.width + left) * rgb_bytes;
        square.rgb.insert(square.rgb.end(), row, row + side * rgb_bytes);
    }
    return square;
}

RgbPicture scale_by_area(const RgbPicture& picture, int size_px) {
    RgbPicture scaled{size_px, size_px, {}};
    scaled.rgb.reserve(static_cast<std::size_t>(size_px) * size_px * rgb_bytes);
    // Every weight is a product of two overlaps; they add up to the picture's area.
    const std::int64_t total = std::int64_t{picture.width} * picture.height;
    for (int ty = 0; ty < size_px; ++ty) {
        const int y_first = static_cast<int>(std::int64_t{ty} * picture.height / size_px);
        const int y_end =
            static_cast<int>((std::int64_t{ty + 1} * picture.height + size_px - 1) / size_px);
        for (int tx = 0; tx < size_px; ++tx) {
            const int x_first = static_cast<int>(std::int64_t{tx} * picture.width / size_px);
            const int x_end =
                static_cast<int>((std::int64_t{tx + 1} * picture.width + size_px - 1) / size_px);
            std::int64_t sums[rgb_bytes] = {};
            for (int y = y_first; y < y_end; ++y) {
                const std::int64_t weight_y = overlap(ty, size_px, y, picture.height);
                for (int x = x_first; x < x_end; ++x) {
                    const std::int64_t weight = weight_y * overlap(tx, size_px, x, picture.width);
                    const auto* pixel =
                        &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * rgb_bytes];
                    for (int c = 0; c < rgb_bytes; ++c) sums[c] += weight * pixel[c];
                }
            }
            for (int c = 0; c < rgb_bytes; ++c)
                scaled.rgb.push_back(static_cast<std::uint8_t>((sums[c] + total / 2) / total));
        }
    }
    return scaled;
}

}  // namespace platform
