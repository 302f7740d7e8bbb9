#include "platform/sdl/frame_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/image/frame_pixels.h"

namespace platform::sdl {
namespace {

constexpr std::size_t frame_bytes = std::size_t{bytes_per_line} * max_scan_lines;
constexpr std::uint32_t opaque_black = 0xFF000000u;
constexpr int pixels_per_byte = 8;
constexpr int pixels_per_pair = 2;
constexpr int pair_bits = 0xFF;

// Each byte's 8 bits spread one to a byte of the result, its leftmost pixel (bit 7) lowest,
// so that four planes combine into eight colour numbers with three shifts and ors.
std::array<std::uint64_t, 256> make_spread_table() {
    std::array<std::uint64_t, 256> table{};
    for (unsigned value = 0; value < table.size(); ++value)
        for (int pixel = 0; pixel < pixels_per_byte; ++pixel)
            if (value & (0x80u >> pixel)) table[value] |= std::uint64_t{1} << (8 * pixel);
    return table;
}

const std::array<std::uint64_t, 256> spread = make_spread_table();

}  // namespace

FramePicture::FramePicture() : pixels_(std::size_t{screen_width} * max_scan_lines, opaque_black) {
    for (auto& plane : planes_) plane.assign(frame_bytes, 0);
}

bool FramePicture::changed(const VgaAdapter& adapter) const {
    return !converted_ || adapter.mode() != mode_ || adapter.memory().any_dirty() ||
           argb_palette(adapter.palette()) != colours_;
}

const std::vector<PixelRect>& FramePicture::update(VgaAdapter& adapter) {
    changed_areas_.clear();
    const Colours colours = argb_palette(adapter.palette());
    if (!converted_ || adapter.mode() != mode_ || colours != colours_) {
        mode_ = adapter.mode();
        colours_ = colours;
        make_colour_pairs();
        height_ = adapter.height();
        convert_all(adapter);
        converted_ = true;
        changed_areas_.push_back({0, 0, screen_width, height_});
    } else if (adapter.memory().any_dirty()) {
        convert_changed_lines(adapter);
        collect_tile_runs();
    }
    adapter.memory().clear_dirty();
    return changed_areas_;
}

void FramePicture::convert_all(const VgaAdapter& adapter) {
    const std::size_t bytes = std::size_t{bytes_per_line} * height_;
    for (int p = 0; p < plane_count; ++p) {
        const auto& plane = adapter.memory().plane(p);
        std::copy(plane.begin(), plane.begin() + bytes, planes_[p].begin());
    }
    for (int line = 0; line < height_; ++line)
        for (int column = 0; column < bytes_per_line; ++column) convert_group(line, column);
    for (auto& row : changed_tiles_) row.reset();
}

// Eight groups at a time: a word of each plane compared with what the pixels were made from,
// and only the groups of a word that changed converted.
void FramePicture::convert_changed_lines(VgaAdapter& adapter) {
    const DisplayMemory& memory = adapter.memory();
    constexpr int word_bytes = sizeof(std::uint64_t);
    for (int line = 0; line < height_; ++line) {
        if (!memory.line_dirty(line)) continue;
        const std::size_t base = std::size_t{bytes_per_line} * line;
        auto& tiles = changed_tiles_[line / tile_size_px];
        for (int column = 0; column < bytes_per_line; column += word_bytes) {
            std::uint64_t differs = 0;
            for (int p = 0; p < plane_count; ++p) {
                std::uint64_t now = 0;
                std::uint64_t before = 0;
                std::memcpy(&now, memory.plane(p).data() + base + column, word_bytes);
                std::memcpy(&before, planes_[p].data() + base + column, word_bytes);
                differs |= now ^ before;
                std::memcpy(planes_[p].data() + base + column, &now, word_bytes);
            }
            if (differs == 0) continue;
            for (int byte = 0; byte < word_bytes; ++byte) {
                if (((differs >> (8 * byte)) & 0xFF) == 0) continue;
                const int group = column + byte;
                convert_group(line, group);
                tiles.set(group * pixels_per_byte / tile_size_px);
            }
        }
    }
}

void FramePicture::make_colour_pairs() {
    constexpr bool left_is_low = std::endian::native == std::endian::little;
    for (std::size_t pair = 0; pair < colour_pairs_.size(); ++pair) {
        const std::uint64_t left = colours_[pair & 0x0F];
        const std::uint64_t right = colours_[pair >> 4];
        colour_pairs_[pair] = left_is_low ? left | right << 32 : right | left << 32;
    }
}

void FramePicture::convert_group(int line, int column) {
    const std::size_t offset = std::size_t{bytes_per_line} * line + column;
    std::uint64_t colour_numbers = spread[planes_[0][offset]] | spread[planes_[1][offset]] << 1 |
                                   spread[planes_[2][offset]] << 2 |
                                   spread[planes_[3][offset]] << 3;
    // Each even byte now holds its pixel's colour number and, above it, the next pixel's.
    colour_numbers |= colour_numbers >> 4;
    std::uint32_t* out = &pixels_[std::size_t{screen_width} * line + column * pixels_per_byte];
    for (int pair = 0; pair < pixels_per_byte / pixels_per_pair; ++pair) {
        const std::uint64_t two_pixels = colour_pairs_[(colour_numbers >> (16 * pair)) & pair_bits];
        std::memcpy(out + pixels_per_pair * pair, &two_pixels, sizeof two_pixels);
    }
}

void FramePicture::collect_tile_runs() {
    for (int row = 0; row < tile_rows; ++row) {
        auto& tiles = changed_tiles_[row];
        if (tiles.none()) continue;
        const int top = row * tile_size_px;
        const int height = std::min(tile_size_px, height_ - top);
        for (int column = 0; column < tile_columns;) {
            if (!tiles.test(column)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < tile_columns && tiles.test(column)) ++column;
            changed_areas_.push_back(
                {first * tile_size_px, top, (column - first) * tile_size_px, height});
        }
        tiles.reset();
    }
}

}  // namespace platform::sdl
