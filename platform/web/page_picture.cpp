/*
 * Keeps an RGBA copy of the adapter's frame and reports which rectangles of it changed. An update
 * converts the whole frame when the mode or palette differs from last time, and otherwise just the
 * written groups whose plane bytes differ from a stored copy. Those groups are gathered into
 * cells, which come out as areas to paint. Updating also clears the adapter's dirty marks, so
 * anything else reading them must do so first.
 */
#include "platform/web/page_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/image/frame_pixels.h"

namespace platform::web {
namespace {

constexpr std::size_t frame_groups = std::size_t{bytes_per_line} * max_scan_lines;

// 0xAARRGGBB as a word whose bytes in memory are R, G, B, A.
std::uint32_t rgba_word(std::uint32_t argb) {
    // 0xFF102030 becomes the bytes 10 20 30 FF; copying bytes rather than shifting into a word
    // gives the same order in memory on any machine.
    const std::uint8_t bytes[rgba_bytes] = {
        static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
        static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::uint16_t group_offset(int line, int group) {
    return static_cast<std::uint16_t>(line * bytes_per_line + group);
}

}  // namespace

// Both buffers are sized for the tallest frame, so a change of mode needs no new allocation.
PagePicture::PagePicture()
    : rgba_(std::size_t{screen_width} * max_scan_lines * rgba_bytes),
      converted_planes_(frame_groups) {}

PagePicture::Colours PagePicture::page_colours(const VgaAdapter& adapter) {
    Colours colours = argb_palette(adapter.palette());
    for (auto& colour : colours) colour = rgba_word(colour);
    return colours;
}

// A dirty mark is enough for true, even if the bytes were rewritten unchanged and update then
// returns no areas.
bool PagePicture::changed(const VgaAdapter& adapter) const {
    return !converted_ || adapter.mode() != mode_ || adapter.memory().any_dirty() ||
           page_colours(adapter) != colours_;
}

// The returned list is a member, overwritten by the next call.
const std::vector<ChangedArea>& PagePicture::update(VgaAdapter& adapter) {
    areas_.clear();
    const Colours colours = page_colours(adapter);
    DisplayMemory& memory = adapter.memory();
    // Must be worked out before the fields below take their new values. A new palette counts
    // because the picture holds finished colours, not colour numbers.
    const bool all = !converted_ || adapter.mode() != mode_ || colours != colours_;
    mode_ = adapter.mode();
    height_ = adapter.height();
    colours_ = colours;
    converted_ = true;
    if (all) {
        for (int line = 0; line < height_; ++line)
            for (int group = 0; group < bytes_per_line; ++group) {
                const PlaneBytes& planes = memory.planes_at(group_offset(line, group));
                converted_planes_[group_offset(line, group)] = planes;
                convert_group(line, group, planes);
            }
        changed_cells_.clear();
        if (height_ > 0) areas_.push_back({0, height_, 0, bytes_per_line});
    } else if (memory.any_dirty()) {
        for (int line = 0; line < height_; ++line) {
            if (!memory.line_dirty(line)) continue;
            memory.written_bytes(line).for_each([&](int group) {
                if (take_in_group(memory, line, group)) changed_cells_.add(line, group);
            });
        }
        // The end group is exclusive: first 3 and end 5 make 2 groups, 16 pixels wide.
        changed_cells_.take_runs(height_, [&](int top, int lines, int first, int end) {
            areas_.push_back({top, lines, first, end - first});
        });
    }
    // Comes last, since the marks guide the loop above.
    memory.clear_dirty();
    return areas_;
}

// Stores the new bytes as it converts, so the next comparison is with what the picture shows.
bool PagePicture::take_in_group(const DisplayMemory& memory, int line, int group) {
    const PlaneBytes& planes = memory.planes_at(group_offset(line, group));
    PlaneBytes& before = converted_planes_[group_offset(line, group)];
    if (planes == before) return false;
    before = planes;
    convert_group(line, group, planes);
    return true;
}

void PagePicture::convert_group(int line, int group, const PlaneBytes& planes) {
    const GroupColours numbers = group_colours(planes);
    std::uint32_t pixels[pixels_per_group];
    for (int pixel = 0; pixel < pixels_per_group; ++pixel) pixels[pixel] = colours_[numbers[pixel]];
    const std::size_t pixel = std::size_t{screen_width} * line + group * pixels_per_group;
    std::memcpy(rgba_.data() + pixel * rgba_bytes, pixels, sizeof pixels);
}

}  // namespace platform::web
