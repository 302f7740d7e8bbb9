#include "platform/web/page_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/image/frame_pixels.h"

namespace platform::web {
namespace {

constexpr std::size_t frame_groups = std::size_t{bytes_per_line} * max_scan_lines;

// 0xAARRGGBB as a word whose bytes in memory are R, G, B, A.
std::uint32_t rgba_word(std::uint32_t argb) {
    const std::uint8_t bytes[rgba_bytes] = {
        static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
        static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace

PagePicture::PagePicture()
    : rgba_(std::size_t{screen_width} * max_scan_lines * rgba_bytes),
      converted_planes_(frame_groups) {}

const std::vector<ChangedArea>& PagePicture::update(VgaAdapter& adapter) {
    areas_.clear();
    Colours colours = argb_palette(adapter.palette());
    for (auto& colour : colours) colour = rgba_word(colour);
    DisplayMemory& memory = adapter.memory();
    const bool all = !converted_ || adapter.mode() != mode_ || colours != colours_;
    mode_ = adapter.mode();
    height_ = adapter.height();
    colours_ = colours;
    converted_ = true;
    if (!all && !memory.any_dirty()) return areas_;
    for (int line = 0; line < height_; ++line) {
        if (!all && !memory.line_dirty(line)) continue;
        int first_changed = bytes_per_line;
        int last_changed = -1;
        for (int group = 0; group < bytes_per_line; ++group) {
            const std::uint16_t offset = static_cast<std::uint16_t>(line * bytes_per_line + group);
            const PlaneBytes& bytes = memory.planes_at(offset);
            GroupPlanes planes = 0;
            for (int p = 0; p < plane_count; ++p) planes |= GroupPlanes{bytes[p]} << (8 * p);
            GroupPlanes& before = converted_planes_[offset];
            if (!all && planes == before) continue;
            before = planes;
            convert_group(line, group, planes);
            first_changed = std::min(first_changed, group);
            last_changed = group;
        }
        if (last_changed >= 0) add_changed(line, first_changed, last_changed);
    }
    memory.clear_dirty();
    return areas_;
}

void PagePicture::convert_group(int line, int group, GroupPlanes planes) {
    std::uint32_t pixels[pixels_per_group];
    for (int bit = 0; bit < pixels_per_group; ++bit) {
        const int shift = pixels_per_group - 1 - bit;  // the leftmost pixel is the top bit
        const unsigned colour = ((planes >> shift) & 1) | (((planes >> (8 + shift)) & 1) << 1) |
                                (((planes >> (16 + shift)) & 1) << 2) |
                                (((planes >> (24 + shift)) & 1) << 3);
        pixels[bit] = colours_[colour];
    }
    const std::size_t pixel = std::size_t{screen_width} * line + group * pixels_per_group;
    std::memcpy(rgba_.data() + pixel * rgba_bytes, pixels, sizeof pixels);
}

// A line joins the area of the line above when that one changed too.
void PagePicture::add_changed(int line, int first_group, int last_group) {
    if (!areas_.empty()) {
        ChangedArea& above = areas_.back();
        if (above.first_line + above.line_count == line) {
            const int last = std::max(above.first_group + above.group_count - 1, last_group);
            above.first_group = std::min(above.first_group, first_group);
            above.group_count = last - above.first_group + 1;
            ++above.line_count;
            return;
        }
    }
    areas_.push_back({line, 1, first_group, last_group - first_group + 1});
}

}  // namespace platform::web
