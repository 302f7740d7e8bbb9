#pragma once
// Keeps a window's surface showing the adapter's frame: the 4:3 picture letterboxed in black
// and sharply scaled. Unscaled, the picture's pixels are made straight in the surface;
// otherwise they are made in the picture and scaled into it, only where they changed.
#include <cstdint>
#include <vector>

#include "platform/sdl/frame_picture.h"
#include "platform/sdl/picture_scaler.h"
#include "platform/sdl/pixel_rect.h"
#include "platform/vga/vga_adapter.h"

namespace platform::sdl {

// A surface's pixels as 0xAARRGGBB words, rows pitch_px apart.
struct SurfacePixels {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch_px = 0;
};

class SurfacePainter {
  public:
    // Brings `surface` up to date with `adapter`: all of it when `everything` (a new or lost
    // surface), else what changed. Returns the painted rectangles, surface coordinates.
    const std::vector<PixelRect>& paint(FramePicture& picture, VgaAdapter& adapter,
                                        const SurfacePixels& surface, bool everything);

  private:
    // Whether the surface or the picture's height is new since the last paint.
    bool fit_to(const SurfacePixels& surface, int picture_height);
    bool unscaled() const;
    void fill_black(const SurfacePixels& surface) const;
    std::uint32_t* picture_corner(const SurfacePixels& surface) const;

    PictureScaler scaler_;
    PixelRect picture_area_;
    std::uint32_t* surface_pixels_ = nullptr;
    int surface_width_ = -1;
    int surface_height_ = -1;
    int surface_pitch_px_ = -1;
    int picture_height_ = -1;
    std::vector<PixelRect> painted_;
};

}  // namespace platform::sdl
