/*
 * Turns the adapter's display memory into pixels on a window surface, repainting all of it or just
 * the areas written since the last paint. A paint compares mode, palette, height and surface with
 * the values it kept, converts groups of pixels through the palette, scales them where the sizes
 * differ and reports the rectangles it touched. The steps share members, so their order matters:
 * the height must be known before fit_to picks where pixels are made, and that place before a
 * group is converted.
 */
#include "platform/window/window_picture.h"

#include <algorithm>

#include "platform/image/frame_pixels.h"
#include "platform/window/picture_scaler.h"

namespace platform::window {
namespace {

constexpr std::uint32_t opaque_black = 0xFF000000u;
// The result keeps the area's size and ignores the origin's: {8, 16, 24, 8} moved by an origin at
// (100, 0) gives {108, 16, 24, 8}.
PixelRect moved_by(const PixelRect& area, const PixelRect& origin) {
    return {origin.x + area.x, origin.y + area.y, area.width, area.height};
}

void fill_black(const SurfacePixels& surface) {
    for (int y = 0; y < surface.height; ++y) {
        // The row number is widened before the multiplication, so a large surface cannot overflow
        // int; words between the width and the pitch are left alone.
        std::uint32_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch_px;
        std::fill(row, row + surface.width, opaque_black);
    }
}

}  // namespace

bool WindowPicture::changed(const VgaAdapter& adapter) const {
    // The palette is converted and compared only when the other tests find nothing; a new surface
    // is noticed in paint, not here.
    return !taken_in_ || adapter.mode() != mode_ || adapter.memory().any_dirty() ||
           argb_palette(adapter.palette()) != colours_;
}

const std::vector<PixelRect>& WindowPicture::paint(VgaAdapter& adapter,
                                                   const SurfacePixels& surface, Repaint repaint) {
    painted_.clear();
    changed_.clear();
    const Colours colours = argb_palette(adapter.palette());
    // Stored before fit_to runs, because that compares height_ with the height it last scaled for.
    // The first paint comes through here too, as taken_in_ is still false.
    if (!taken_in_ || adapter.mode() != mode_ || colours != colours_) {
        mode_ = adapter.mode();
        colours_ = colours;
        height_ = adapter.height();
        repaint = Repaint::everything;
    }
    if (fit_to(surface)) repaint = Repaint::everything;
    if (repaint == Repaint::everything) {
        // Black goes down first because an unscaled picture is then made on top of it in the same
        // surface. With a height of 0 nothing follows and the surface stays black.
        fill_black(surface);
        take_in_all(adapter);
        if (!unscaled_ && height_ > 0)
            scaler_.draw(picture_.data(), {0, 0, scaler_.target_width(), scaler_.target_height()},
                         picture_corner(surface), surface.pitch_px);
        painted_.push_back({0, 0, surface.width, surface.height});
    } else if (adapter.memory().any_dirty()) {
        take_in_changed_lines(adapter);
        for (const PixelRect& source_area : changed_) {
            const PixelRect area = unscaled_ ? source_area : scaler_.target_area(source_area);
            // An area that maps to no target pixels is neither drawn nor reported.
            if (area.empty()) continue;
            if (!unscaled_)
                scaler_.draw(picture_.data(), area, picture_corner(surface), surface.pitch_px);
            painted_.push_back(moved_by(area, picture_area_));
        }
    }
    adapter.memory().clear_dirty();
    return painted_;
}

// Unscaled, the pixels are made in the surface itself; otherwise in a picture of the frame's
// own size, made when first needed, and scaled from there.
bool WindowPicture::fit_to(const SurfacePixels& surface) {
    if (surface.pixels == surface_.pixels && surface.width == surface_.width &&
        surface.height == surface_.height && surface.pitch_px == surface_.pitch_px &&
        height_ == scaled_height_)
        return false;
    surface_ = surface;
    scaled_height_ = height_;
    // picture_corner reads picture_area_, so this must be set before pixels_ is taken from it.
    picture_area_ = letterbox(surface.width, surface.height);
    scaler_.configure(screen_width, height_, picture_area_.width, picture_area_.height);
    unscaled_ =
        height_ > 0 && picture_area_.width == screen_width && picture_area_.height == height_;
    if (unscaled_) {
        pixels_ = picture_corner(surface);
        pitch_px_ = surface.pitch_px;
    } else if (height_ > 0) {
        // Sized for max_scan_lines whatever the height is now, so later calls neither move nor
        // refill it.
        picture_.resize(std::size_t{screen_width} * max_scan_lines, opaque_black);
        pixels_ = picture_.data();
        pitch_px_ = screen_width;
    } else {
        pixels_ = nullptr;  // no mode: nothing to make
    }
    return true;
}

void WindowPicture::take_in_all(const VgaAdapter& adapter) {
    for (int line = 0; line < height_; ++line)
        for (int group = 0; group < bytes_per_line; ++group)
            convert_group(adapter.memory(), line, group);
    changed_cells_.clear();
    taken_in_ = true;
}

// The bytes of each marked line that were written, converted again; their groups are the
// changed cells.
void WindowPicture::take_in_changed_lines(const VgaAdapter& adapter) {
    const DisplayMemory& memory = adapter.memory();
    for (int line = 0; line < height_; ++line) {
        if (!memory.line_dirty(line)) continue;
        const WrittenBytes& written = memory.written_bytes(line);
        written.for_each([&](int group) { convert_group(memory, line, group); });
        changed_cells_.add(line, written);
    }
    collect_changed_cells();
}

void WindowPicture::convert_group(const DisplayMemory& memory, int line, int group) {
    // The byte address wraps at 65536, the range of its 16-bit type.
    const GroupColours numbers =
        group_colours(memory.planes_at(static_cast<std::uint16_t>(bytes_per_line * line + group)));
    std::uint32_t* out = pixels_ + static_cast<std::ptrdiff_t>(pitch_px_) * line +
                         std::ptrdiff_t{pixels_per_group} * group;
    for (int pixel = 0; pixel < pixels_per_group; ++pixel) out[pixel] = colours_[numbers[pixel]];
}

// Runs of changed groups in each row of cells, as source areas.
void WindowPicture::collect_changed_cells() {
    // The end of a run is exclusive: with 8-pixel groups, first 3 and end 5 become x 24 and width
    // 16.
    changed_cells_.take_runs(height_, [&](int top, int lines, int first, int end) {
        changed_.push_back(
            {first * pixels_per_group, top, (end - first) * pixels_per_group, lines});
    });
}

std::uint32_t* WindowPicture::picture_corner(const SurfacePixels& surface) const {
    return surface.pixels + static_cast<std::ptrdiff_t>(picture_area_.y) * surface.pitch_px +
           picture_area_.x;
}

}  // namespace platform::window
