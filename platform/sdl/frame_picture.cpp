/*
 * Keeps a converted picture of the adapter's screen and reports which rectangles of it changed.
 * update() either makes the whole picture again, after a change of mode, palette or pixel place,
 * or goes through the lines marked dirty and converts the blocks that differ. planes_ holds the
 * bytes behind the present pixels, and changed_tiles_ gathers the differences until
 * collect_tile_runs() turns them into rectangles. The returned list is a member and is overwritten
 * by the next update().
 */
#include "platform/sdl/frame_picture.h"

#include <algorithm>

#include "platform/image/frame_pixels.h"

namespace platform::sdl {
namespace {

constexpr std::size_t frame_bytes = std::size_t{bytes_per_line} * max_scan_lines;
constexpr std::uint32_t opaque_black = 0xFF000000u;

LinePlanes adapter_line(const DisplayMemory& memory, int line) {
    const std::size_t base = std::size_t{bytes_per_line} * line;
    return {memory.plane(0).data() + base, memory.plane(1).data() + base,
            memory.plane(2).data() + base, memory.plane(3).data() + base};
}

}  // namespace

FramePicture::FramePicture(PlanarConverter::Method method)
    : own_pixels_(std::size_t{screen_width} * max_scan_lines, opaque_black),
      target_{own_pixels_.data(), screen_width},
      converter_(method) {
    for (auto& plane : planes_) plane.assign(frame_bytes, 0);
}

void FramePicture::keep_pixels_in(const PixelTarget& target) {
    const PixelTarget place =
        target.pixels == nullptr ? PixelTarget{own_pixels_.data(), screen_width} : target;
    // Naming the present place again costs nothing. A new one holds none of the picture yet, so it
    // forces a full conversion.
    if (place == target_) return;
    target_ = place;
    converted_ = false;
}

// These are the conditions update() acts on; a new reason to convert must be added in both places.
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
        // The converter needs the new colours before convert_all() makes any pixels.
        converter_.set_colours(colours_);
        height_ = adapter.height();
        convert_all(adapter);
        converted_ = true;
        changed_areas_.push_back({0, 0, screen_width, height_});
    } else if (adapter.memory().any_dirty()) {
        convert_changed_lines(adapter);
        collect_tile_runs();
    }
    // The marks are cleared last, because convert_changed_lines() picks its lines by them.
    adapter.memory().clear_dirty();
    return changed_areas_;
}

// The plane bytes are copied as well, so that the next update has something to compare with. Tile
// marks are dropped because the caller reports the whole picture.
void FramePicture::convert_all(const VgaAdapter& adapter) {
    const std::size_t bytes = std::size_t{bytes_per_line} * height_;
    for (int p = 0; p < plane_count; ++p) {
        const auto& plane = adapter.memory().plane(p);
        std::copy(plane.begin(), plane.begin() + bytes, planes_[p].begin());
    }
    for (int line = 0; line < height_; ++line)
        converter_.convert_line(adapter_line(adapter.memory(), line), all_blocks, pixel_line(line));
    changed_tiles_.fill({});
}

// Each changed line compared with what its pixels were made from, and only the blocks that
// changed converted.
void FramePicture::convert_changed_lines(VgaAdapter& adapter) {
    const DisplayMemory& memory = adapter.memory();
    for (int line = 0; line < height_; ++line) {
        if (!memory.line_dirty(line)) continue;
        const std::size_t base = std::size_t{bytes_per_line} * line;
        const LinePlanes now = adapter_line(memory, line);
        const KeptLinePlanes kept = {planes_[0].data() + base, planes_[1].data() + base,
                                     planes_[2].data() + base, planes_[3].data() + base};
        const LineChanges changes = converter_.take_line(now, kept);
        // A line can be marked dirty and still hold the same bytes, in which case its pixels
        // stand.
        if (changes.blocks == 0) continue;
        changed_tiles_[line / tile_size_px] |= changes.groups;
        converter_.convert_line(now, changes.blocks, pixel_line(line));
    }
}

// Joins neighbouring changed tiles of a row into one rectangle. With 8-pixel tiles and tiles 3, 4,
// 5 and 9 changed, the first run goes from 3 to 6 and gives x 24, width 24; the second gives x 72,
// width 8.
void FramePicture::collect_tile_runs() {
    for (int row = 0; row < tile_rows; ++row) {
        LineGroups& tiles = changed_tiles_[row];
        if (!tiles.any()) continue;
        const int top = row * tile_size_px;
        // The last row is cut at the picture's edge: at a height of 350, row 43 starts at 344 and
        // is 6 high.
        const int height = std::min(tile_size_px, height_ - top);
        for (int first = tiles.next(0, true); first < tile_columns;) {
            const int end = tiles.next(first, false);
            changed_areas_.push_back(
                {first * tile_size_px, top, (end - first) * tile_size_px, height});
            first = tiles.next(end, true);
        }
        tiles = {};
    }
}

}  // namespace platform::sdl
