/*
 * Works out where the picture lies in a window and how each pixel of a target axis is mixed from
 * at most two source pixels. The two functions share no state; axis_samples handles one axis at a
 * time and gives an empty list when either size is zero or less.
 */
#include "platform/sdl/scaling_geometry.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

PixelRect letterbox(int window_width, int window_height) {
    if (window_width <= 0 || window_height <= 0) return {};
    int width = window_width;
    int height = window_width * aspect_height / aspect_width;
    if (height > window_height) {
        height = window_height;
        width = window_height * aspect_width / aspect_height;
    }
    return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

std::vector<AxisSample> axis_samples(int source_size, int target_size) {
    std::vector<AxisSample> samples;
    if (source_size <= 0 || target_size <= 0) return samples;
    samples.reserve(static_cast<std::size_t>(target_size));
    // Rounded up, so the magnified source is never smaller than the target: 400 to 960 gives 3,
    // hence 1200 magnified pixels and a step of 1.25.
    const int factor = std::max(1, (target_size + source_size - 1) / source_size);
    const int expanded_size = factor * source_size;
    const double step = static_cast<double>(expanded_size) / target_size;
    for (int t = 0; t < target_size; ++t) {
        // The centre of target pixel t, in pixels of the source magnified by `factor`.
        const double at = std::max(0.0, (t + 0.5) * step - 0.5);
        const int left = std::min(static_cast<int>(at), expanded_size - 1);
        const int right = std::min(left + 1, expanded_size - 1);
        const int weight = static_cast<int>(std::lround((at - left) * blend_one));
        AxisSample sample{left / factor, right / factor, weight};
        // With those numbers t = 1 falls at 1.375, between two copies of source pixel 0, so
        // nothing is blended; t = 2 falls at 2.625 and takes 160/256 of pixel 1.
        if (sample.first == sample.second || weight == 0) {
            sample = {sample.first, sample.first, 0};
        } else if (weight == blend_one) {
            sample = {sample.second, sample.second, 0};
        }
        samples.push_back(sample);
    }
    return samples;
}

}  // namespace platform::sdl
