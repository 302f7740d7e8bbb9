#pragma once
// Draws a source picture of 0xAARRGGBB pixels into a target rectangle of another size, with
// the sharp scaling of scaling_geometry.h, redrawing only the part a change reaches: at a
// whole multiple of the source's size by repeating pixels and rows, at any other size by
// blending the seams.
#include <cstdint>
#include <vector>

#include "platform/sdl/pixel_rect.h"
#include "platform/sdl/scaling_geometry.h"

namespace platform::sdl {

class PictureScaler {
  public:
    void configure(int source_width, int source_height, int target_width, int target_height);
    int target_width() const { return static_cast<int>(columns_.size()); }
    int target_height() const { return static_cast<int>(rows_.size()); }

    // The part of the target, in target coordinates, that depends on this source area.
    PixelRect target_area(const PixelRect& source_area) const;

    // Redraws `area` of the target (target coordinates). `source` holds source_width pixels a
    // row; `target` points at the target's top-left pixel and holds target_pitch_px a row.
    void draw(const std::uint32_t* source, const PixelRect& area, std::uint32_t* target,
              int target_pitch_px) const;

  private:
    void draw_repeated(const std::uint32_t* source, const PixelRect& area, std::uint32_t* target,
                       int target_pitch_px) const;
    void draw_blended(const std::uint32_t* source, const PixelRect& area, std::uint32_t* target,
                      int target_pitch_px) const;

    int source_width_ = 0;
    // The whole multiple of the source both axes are scaled by; 0 for any other size.
    int whole_scale_ = 0;
    std::vector<AxisSample> columns_;
    std::vector<AxisSample> rows_;
};

}  // namespace platform::sdl
