#pragma once
// Where the 4:3 picture lies in a window, and which source pixels make each picture pixel:
// nearest up to the next whole multiple of the source, then linear down to the picture, so
// pixels stay sharp and only the seams between them are blended.
#include <vector>

#include "platform/sdl/pixel_rect.h"

namespace platform::sdl {

inline constexpr int aspect_width = 4;
inline constexpr int aspect_height = 3;
inline constexpr int blend_one = 256;

// The largest 4:3 rectangle that fits the window, centred; the rest is black bars.
PixelRect letterbox(int window_width, int window_height);

// One picture pixel along an axis: source pixel `first`, blended with `second` by
// weight / blend_one. weight 0 means `first` alone, and then second == first.
struct AxisSample {
    int first;
    int second;
    int weight;
    bool operator==(const AxisSample&) const = default;
};

std::vector<AxisSample> axis_samples(int source_size, int target_size);

}  // namespace platform::sdl
