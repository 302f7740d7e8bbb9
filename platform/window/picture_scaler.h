#pragma once
// The window's sharp scaling. Where the 4:3 picture lies in a window, and which source pixels
// make each picture pixel: nearest up to the next whole multiple of the source, then linear
// down to the picture, so pixels stay sharp and only the seams between them are blended. The
// scaler draws a source picture of 0xAARRGGBB pixels into a target rectangle of another size
// that way, redrawing only the part a change reaches: at a whole multiple of the source's size
// by repeating pixels and rows, at any other size by blending the seams.
#include <cstdint>
#include <vector>

namespace platform::window {

// A rectangle of pixels: columns x .. x + width - 1, rows y .. y + height - 1.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

inline constexpr int aspect_width = 4;
inline constexpr int aspect_height = 3;
inline constexpr int blend_one = 256;

// The largest 4:3 rectangle that fits the window, centred; the rest is black bars.
PixelRect letterbox(int window_width, int window_height);

// The largest whole multiple of the picture that fits the desktop's usable area, at least 1.
int largest_fitting_scale(int usable_width, int usable_height, int picture_width,
                          int picture_height);

// One picture pixel along an axis: source pixel `first`, blended with `second` by
// weight / blend_one. weight 0 means `first` alone, and then second == first.
struct AxisSample {
    int first;
    int second;
    int weight;
    bool operator==(const AxisSample&) const = default;
};

std::vector<AxisSample> axis_samples(int source_size, int target_size);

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

}  // namespace platform::window
