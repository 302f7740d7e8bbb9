#pragma once
// Draws a source picture of 0xAARRGGBB pixels into a target rectangle of another size, with
// the sharp scaling of scaling_geometry.h, redrawing only the part a change reaches.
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
    // Target row y, columns [x_begin, x_end), into out_row[x_begin .. x_end).
    void draw_row(const std::uint32_t* source, int y, int x_begin, int x_end,
                  std::uint32_t* out_row) const;

  private:
    int source_width_ = 0;
    // Whether every target column is its source column, unblended (a width at scale 1).
    bool columns_identity_ = false;
    // Whether no target column blends two source columns.
    bool columns_unblended_ = false;
    // Each source column's count of target columns when the target is a whole multiple of
    // the source's width; 0 otherwise.
    int column_repeat_ = 0;
    std::vector<AxisSample> columns_;
    std::vector<AxisSample> rows_;
};

}  // namespace platform::sdl
