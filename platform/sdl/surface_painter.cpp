/*
 * Brings a surface up to date by having the picture convert what changed and, when scaled, drawing
 * those areas into the letterboxed rectangle. Geometry is settled first, because the choice
 * between direct and scaled drawing and the picture's corner both depend on it. The rectangles
 * returned live in painted_ and are overwritten by the next paint.
 */
#include "platform/sdl/surface_painter.h"

#include <algorithm>

#include "platform/sdl/scaling_geometry.h"

namespace platform::sdl {
namespace {

constexpr std::uint32_t opaque_black = 0xFF000000u;

// An area at (8, 16) in a picture whose origin is (100, 0) lands at (108, 16); its size is kept.
PixelRect moved_by(const PixelRect& area, const PixelRect& origin) {
    return {origin.x + area.x, origin.y + area.y, area.width, area.height};
}

}  // namespace

const std::vector<PixelRect>& SurfacePainter::paint(FramePicture& picture, VgaAdapter& adapter,
                                                    const SurfacePixels& surface, bool everything) {
    painted_.clear();
    // Runs even when everything is already set, since the lines below need the new geometry.
    if (fit_to(surface, adapter.height())) everything = true;
    if (everything) {
        // Black goes down before the update: unscaled, the update writes into this same surface
        // and a later fill would erase it.
        fill_black(surface);
        picture.redraw_all();
    }
    const bool direct = unscaled();
    // Set before update, which makes the pixels at this target; an empty target stands for the
    // scaled case.
    picture.keep_pixels_in(direct ? PixelTarget{picture_corner(surface), surface.pitch_px}
                                  : PixelTarget{});
    const std::vector<PixelRect>& changed = picture.update(adapter);
    if (everything) {
        if (!direct && picture.height() > 0)
            scaler_.draw(picture.pixels(), {0, 0, scaler_.target_width(), scaler_.target_height()},
                         picture_corner(surface), surface.pitch_px);
        // The borders were filled too, so the whole surface is reported, not just the picture.
        painted_.push_back({0, 0, surface.width, surface.height});
        return painted_;
    }
    for (const PixelRect& source_area : changed) {
        const PixelRect area = direct ? source_area : scaler_.target_area(source_area);
        if (area.empty()) continue;
        if (!direct)
            scaler_.draw(picture.pixels(), area, picture_corner(surface), surface.pitch_px);
        painted_.push_back(moved_by(area, picture_area_));
    }
    return painted_;
}

bool SurfacePainter::fit_to(const SurfacePixels& surface, int picture_height) {
    // The pixel address counts as well: a new buffer of the same size holds none of the earlier
    // painting.
    if (surface.pixels == surface_pixels_ && surface.width == surface_width_ &&
        surface.height == surface_height_ && surface.pitch_px == surface_pitch_px_ &&
        picture_height == picture_height_)
        return false;
    surface_pixels_ = surface.pixels;
    surface_width_ = surface.width;
    surface_height_ = surface.height;
    surface_pitch_px_ = surface.pitch_px;
    picture_height_ = picture_height;
    picture_area_ = letterbox(surface.width, surface.height);
    scaler_.configure(screen_width, picture_height, picture_area_.width, picture_area_.height);
    return true;
}

bool SurfacePainter::unscaled() const {
    return picture_area_.width == screen_width && picture_area_.height == picture_height_ &&
           picture_height_ > 0;
}

void SurfacePainter::fill_black(const SurfacePixels& surface) const {
    for (int y = 0; y < surface.height; ++y) {
        // Steps by pitch, not width, as rows may be padded; the padding is left alone.
        std::uint32_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch_px;
        std::fill(row, row + surface.width, opaque_black);
    }
}

std::uint32_t* SurfacePainter::picture_corner(const SurfacePixels& surface) const {
    return surface.pixels + static_cast<std::ptrdiff_t>(picture_area_.y) * surface.pitch_px +
           picture_area_.x;
}

}  // namespace platform::sdl
