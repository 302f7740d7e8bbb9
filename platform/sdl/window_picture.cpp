/*
 * Turns the adapter's four bit planes into ARGB pixels and scales them into a surface, redoing
 * only what changed. paint takes in the whole frame or just the lines marked dirty, then draws
 * either everything or the changed areas through scaler_. shown_planes_ holds the plane bytes last
 * taken in, so a byte rewritten with the same value is not converted again. Changed groups of
 * pixels are gathered per row of cells, become rectangles in the picture, and end as the surface
 * rectangles paint returns.
 */
#include "platform/sdl/window_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/image/frame_pixels.h"
#include "platform/sdl/scaling_geometry.h"

namespace platform::sdl {
namespace {

constexpr std::uint32_t opaque_black = 0xFF000000u;
constexpr std::size_t frame_bytes = std::size_t{bytes_per_line} * max_scan_lines;
constexpr int nibble_bits = 4;
constexpr unsigned nibble_mask = 0x0F;

// For each plane and plane byte, that plane's bit of the colour numbers of its 8 pixels:
// pixel i (leftmost first) in nibble i. The or of all four planes' entries gives the numbers.
using PlaneNibbles = std::array<std::array<std::uint32_t, 256>, plane_count>;
// Plane 2 with value 0x81, for example, sets bit 2 for pixel 0 and bit 30 for pixel 7: 0x40000004.
PlaneNibbles make_plane_nibbles() {
    PlaneNibbles table{};
    for (int plane = 0; plane < plane_count; ++plane)
        for (unsigned value = 0; value < 256; ++value)
            for (int pixel = 0; pixel < pixels_per_group; ++pixel)
                if (value & (0x80u >> pixel))
                    table[plane][value] |= std::uint32_t{1} << (nibble_bits * pixel + plane);
    return table;
}

const PlaneNibbles plane_nibbles = make_plane_nibbles();

PixelRect moved_by(const PixelRect& area, const PixelRect& origin) {
    return {origin.x + area.x, origin.y + area.y, area.width, area.height};
}

// Stops at the width, not the pitch: what lies beyond it in a row is not part of the area to
// paint.
void fill_black(const SurfacePixels& surface) {
    for (int y = 0; y < surface.height; ++y) {
        std::uint32_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch_px;
        std::fill(row, row + surface.width, opaque_black);
    }
}

}  // namespace

// Picture and plane copies are sized for the tallest frame at once, so a change of mode never
// reallocates them.
WindowPicture::WindowPicture()
    : picture_(std::size_t{screen_width} * max_scan_lines, opaque_black) {
    for (auto& plane : shown_planes_) plane.assign(frame_bytes, 0);
}

// A dirty mark means written, not different, so this can be true and paint still return no
// rectangles.
bool WindowPicture::changed(const VgaAdapter& adapter) const {
    return !taken_in_ || adapter.mode() != mode_ || adapter.memory().any_dirty() ||
           argb_palette(adapter.palette()) != colours_;
}

const std::vector<PixelRect>& WindowPicture::paint(VgaAdapter& adapter,
                                                   const SurfacePixels& surface, Repaint repaint) {
    painted_.clear();
    changed_.clear();
    const Colours colours = argb_palette(adapter.palette());
    // A new palette recolours pixels whose plane bytes stay the same, which comparing planes would
    // miss, so it takes in everything as a new mode does.
    if (!taken_in_ || adapter.mode() != mode_ || colours != colours_) {
        mode_ = adapter.mode();
        colours_ = colours;
        height_ = adapter.height();
        take_in_all(adapter);
        repaint = Repaint::everything;
    } else if (adapter.memory().any_dirty()) {
        take_in_changed_lines(adapter);
    }
    // Only after the marks have been read; cleared earlier, the changed lines would be skipped.
    adapter.memory().clear_dirty();
    // Called even when everything is repainted already, since it also sets up the scaler, and only
    // now that height_ is current.
    if (fit_to(surface)) repaint = Repaint::everything;

    if (repaint == Repaint::everything) {
        fill_black(surface);
        // With no picture height the surface is left all black.
        if (height_ > 0)
            scaler_.draw(pixels(), {0, 0, scaler_.target_width(), scaler_.target_height()},
                         picture_corner(surface), surface.pitch_px);
        painted_.push_back({0, 0, surface.width, surface.height});
        return painted_;
    }
    for (const PixelRect& source_area : changed_) {
        const PixelRect area = scaler_.target_area(source_area);
        if (area.empty()) continue;
        scaler_.draw(pixels(), area, picture_corner(surface), surface.pitch_px);
        painted_.push_back(moved_by(area, picture_area_));
    }
    return painted_;
}

bool WindowPicture::fit_to(const SurfacePixels& surface) {
    // Another pixel buffer of the same size counts as new too, as it need not hold what was
    // painted before.
    if (surface.pixels == surface_.pixels && surface.width == surface_.width &&
        surface.height == surface_.height && surface.pitch_px == surface_.pitch_px &&
        height_ == scaled_height_)
        return false;
    surface_ = surface;
    scaled_height_ = height_;
    picture_area_ = letterbox(surface.width, surface.height);
    scaler_.configure(screen_width, height_, picture_area_.width, picture_area_.height);
    return true;
}

void WindowPicture::take_in_all(const VgaAdapter& adapter) {
    const DisplayMemory& memory = adapter.memory();
    const std::size_t bytes = std::size_t{bytes_per_line} * height_;
    for (int p = 0; p < plane_count; ++p)
        std::copy(memory.plane(p).begin(), memory.plane(p).begin() + bytes,
                  shown_planes_[p].begin());
    for (int line = 0; line < height_; ++line)
        for (int group = 0; group < bytes_per_line; ++group) convert_group(memory, line, group);
    changed_groups_.fill({});
    taken_in_ = true;
}

// A marked line's groups compared a word of each plane at a time; only those whose bytes
// differ from what was shown are converted.
void WindowPicture::take_in_changed_lines(const VgaAdapter& adapter) {
    // memcpy reads the words without asking for alignment. bytes_per_line has to be a multiple of
    // 8, or the last word would run past the line.
    constexpr int word_bytes = sizeof(std::uint64_t);
    const DisplayMemory& memory = adapter.memory();
    for (int line = 0; line < height_; ++line) {
        if (!memory.line_dirty(line)) continue;
        const std::size_t base = std::size_t{bytes_per_line} * line;
        for (int at = 0; at < bytes_per_line; at += word_bytes) {
            std::uint64_t differs = 0;
            for (int p = 0; p < plane_count; ++p) {
                std::uint64_t now = 0;
                std::uint64_t shown = 0;
                std::memcpy(&now, memory.plane(p).data() + base + at, word_bytes);
                std::memcpy(&shown, shown_planes_[p].data() + base + at, word_bytes);
                if (now == shown) continue;
                // Differences of all four planes are merged, so a group is converted once however
                // many of its planes changed.
                differs |= now ^ shown;
                std::memcpy(shown_planes_[p].data() + base + at, &now, word_bytes);
            }
            if (differs == 0) continue;
            for (int byte = 0; byte < word_bytes; ++byte) {
                const int group = at + byte;
                // The bytes are looked at in memory order, so the index is the group's offset
                // whatever the machine's byte order.
                if (reinterpret_cast<const std::uint8_t*>(&differs)[byte] == 0) continue;
                convert_group(memory, line, group);
                changed_groups_[line / cell_lines].set(group);
            }
        }
    }
    collect_changed_cells();
}

void WindowPicture::convert_group(const DisplayMemory& memory, int line, int group) {
    const std::size_t at = std::size_t{bytes_per_line} * line + group;
    // Plane bytes 0x80, 0, 0x80, 0 give pixel 0 the number 1 + 4 = 5 and the other pixels 0.
    const std::uint32_t numbers =
        plane_nibbles[0][memory.plane(0)[at]] | plane_nibbles[1][memory.plane(1)[at]] |
        plane_nibbles[2][memory.plane(2)[at]] | plane_nibbles[3][memory.plane(3)[at]];
    std::uint32_t* out =
        picture_.data() + std::size_t{screen_width} * line + std::size_t{pixels_per_group} * group;
    for (int pixel = 0; pixel < pixels_per_group; ++pixel)
        out[pixel] = colours_[(numbers >> (nibble_bits * pixel)) & nibble_mask];
}

// Runs of changed groups in each row of cells, as source areas.
void WindowPicture::collect_changed_cells() {
    for (int row = 0; row < cell_rows; ++row) {
        std::bitset<bytes_per_line>& groups = changed_groups_[row];
        // Rows below the picture's height end here: no line there is ever marked.
        if (groups.none()) continue;
        const int top = row * cell_lines;
        // The last row is cut short when the height is not a whole number of cells.
        const int height = std::min(cell_lines, height_ - top);
        for (int first = 0; first < bytes_per_line; ++first) {
            if (!groups.test(first)) continue;
            int end = first + 1;
            while (end < bytes_per_line && groups.test(end)) ++end;
            // Groups 3 to 5 changed, for example, give first 3 and end 6: x 24, width 24 at 8
            // pixels a group.
            changed_.push_back(
                {first * pixels_per_group, top, (end - first) * pixels_per_group, height});
            // The group at end is unchanged or past the line, so the loop's own step over it loses
            // nothing.
            first = end;
        }
        groups.reset();
    }
}

// The scaler's areas count from the picture's corner, so the letterbox offset is added here and,
// for the returned rectangles, by moved_by.
std::uint32_t* WindowPicture::picture_corner(const SurfacePixels& surface) const {
    return surface.pixels + static_cast<std::ptrdiff_t>(picture_area_.y) * surface.pitch_px +
           picture_area_.x;
}

}  // namespace platform::sdl
