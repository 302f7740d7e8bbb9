/*
 * Scales a picture of 32-bit pixels to a window, whole or only where it changed. configure must
 * come first: it works out for each target column and row which source pixels it reads, and
 * whether the scale is a whole number. target_area then turns a changed source area into the
 * target area to redraw, and draw fills such an area, repeating pixels at a whole scale and
 * blending neighbours otherwise. letterbox and largest_fitting_scale stand apart and only work out
 * sizes.
 */
#include "platform/window/picture_scaler.h"

#include <algorithm>
#include <cmath>

namespace platform::window {
// Takes the full width first and falls back to the full height if that comes out too tall.
// Divisions round down, so an odd pixel left over goes to the right or the bottom. A window
// without a size gives an empty area.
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

// The tighter side decides: 1920 x 1040 for a picture of 640 x 480 gives 3 and 2, so 2. Where not
// even the plain picture fits, the answer is still 1.
int largest_fitting_scale(int usable_width, int usable_height, int picture_width,
                          int picture_height) {
    return std::max(1, std::min(usable_width / picture_width, usable_height / picture_height));
}

// The source is thought of as magnified by the next whole factor up, then shrunk to the target,
// which keeps pixels sharp and blends only at their edges. From 2 to 3 pixels the factor is 2 and
// the step 4/3: the centres fall at 0.17, 1.5 and 2.83, so the outer targets copy source 0 and 1
// and the middle one mixes them half and half, with weight 128.
std::vector<AxisSample> axis_samples(int source_size, int target_size) {
    std::vector<AxisSample> samples;
    if (source_size <= 0 || target_size <= 0) return samples;
    samples.reserve(static_cast<std::size_t>(target_size));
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
        // A sample that needs one pixel names only that one, with weight 0: blend then returns it
        // at once, and reaching does not count a neighbour that has no part in it. Rounding can
        // bring the weight up to blend_one, which means the second pixel alone.
        if (sample.first == sample.second || weight == 0) {
            sample = {sample.first, sample.first, 0};
        } else if (weight == blend_one) {
            sample = {sample.second, sample.second, 0};
        }
        samples.push_back(sample);
    }
    return samples;
}

namespace {

constexpr std::uint32_t red_blue_mask = 0x00FF00FFu;
constexpr std::uint32_t green_mask = 0x0000FF00u;
constexpr std::uint32_t opaque = 0xFF000000u;
constexpr int blend_shift = 8;  // blend_one == 1 << blend_shift

// a and b mixed, b by weight / blend_one; two channels at a time in one register.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
    // Weights run from 0 to 256. At 0 the pixel comes back as it is, top byte included; any other
    // weight sets that byte to opaque.
    if (weight == 0) return a;
    const std::uint32_t w = static_cast<std::uint32_t>(weight);
    const std::uint32_t keep = blend_one - w;
    // Each channel has eight free bits above it, and 255 * 256 still fits in sixteen, so red and
    // blue do not run into each other. The mask drops the fractions the shift moves down. Results
    // round down: 0 and 255 at weight 128 give 127.
    const std::uint32_t red_blue =
        (((a & red_blue_mask) * keep + (b & red_blue_mask) * w) >> blend_shift) & red_blue_mask;
    const std::uint32_t green =
        (((a & green_mask) * keep + (b & green_mask) * w) >> blend_shift) & green_mask;
    return opaque | red_blue | green;
}

// The first and one past the last target index whose samples read source [begin, end).
std::pair<int, int> reaching(const std::vector<AxisSample>& samples, int begin, int end) {
    // Both searches rely on first and second never falling from one sample to the next. With the 2
    // to 3 samples, source [1, 2) gives targets [1, 3): the blended middle one reads pixel 1 too.
    const auto first = std::partition_point(samples.begin(), samples.end(),
                                            [&](const AxisSample& s) { return s.second < begin; });
    const auto last = std::partition_point(first, samples.end(),
                                           [&](const AxisSample& s) { return s.first < end; });
    return {static_cast<int>(first - samples.begin()), static_cast<int>(last - samples.begin())};
}

}  // namespace

void PictureScaler::configure(int source_width, int source_height, int target_width,
                              int target_height) {
    source_width_ = source_width;
    columns_ = axis_samples(source_width, target_width);
    rows_ = axis_samples(source_height, target_height);
    // Both sides must have the same whole factor: 640 x 480 to 1280 x 960 gives 2, but to 1280 x
    // 1024 the products differ and whole_scale_ is 0, which chooses blending.
    const bool whole = source_width > 0 && source_height > 0 && target_width % source_width == 0 &&
                       target_height * source_width == source_height * target_width;
    whole_scale_ = whole ? target_width / source_width : 0;
}

PixelRect PictureScaler::target_area(const PixelRect& source_area) const {
    if (source_area.empty()) return {};
    if (whole_scale_ > 0)
        return {source_area.x * whole_scale_, source_area.y * whole_scale_,
                source_area.width * whole_scale_, source_area.height * whole_scale_};
    // Scaling the corners would miss target pixels that blend across the area's edge, so the
    // samples themselves are asked.
    const auto [left, right] = reaching(columns_, source_area.x, source_area.x + source_area.width);
    const auto [top, bottom] = reaching(rows_, source_area.y, source_area.y + source_area.height);
    return {left, top, right - left, bottom - top};
}

// area is in target pixels, while source and target point to the first pixel of the whole
// pictures; the pitch is in pixels, not bytes. The area is clipped to the target first, because
// the loops below index without checks.
void PictureScaler::draw(const std::uint32_t* source, const PixelRect& area, std::uint32_t* target,
                         int target_pitch_px) const {
    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    const PixelRect inside{left, top, std::min(area.x + area.width, target_width()) - left,
                           std::min(area.y + area.height, target_height()) - top};
    if (inside.empty()) return;
    if (whole_scale_ > 0)
        draw_repeated(source, inside, target, target_pitch_px);
    else
        draw_blended(source, inside, target, target_pitch_px);
}

// Each source pixel whole_scale_ times across, each source row as many times down.
void PictureScaler::draw_repeated(const std::uint32_t* source, const PixelRect& area,
                                  std::uint32_t* target, int target_pitch_px) const {
    const int scale = whole_scale_;
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * target_pitch_px;
        // The row above is a finished copy only if this call drew it, so the area's first row is
        // always made from the source. At scale 3 from y = 4, row 4 is drawn from source row 1,
        // row 5 copies it, and row 6 starts source row 2.
        if (y > area.y && y % scale != 0) {
            std::copy_n(row - target_pitch_px + area.x, area.width, row + area.x);
            continue;
        }
        const std::uint32_t* from = source + static_cast<std::ptrdiff_t>(y / scale) * source_width_;
        const int end = area.x + area.width;
        if (scale == 1) {
            std::copy(from + area.x, from + end, row + area.x);
            continue;
        }
        // The area may begin inside a source pixel: at scale 3 from x = 4, source pixel 1 fills
        // only 4 and 5, and pixel 2 starts at 6. The last run is cut at the area's end in the same
        // way.
        for (int from_x = area.x / scale, x = area.x; x < end; ++from_x) {
            const std::uint32_t pixel = from[from_x];
            for (const int run_end = std::min(end, (from_x + 1) * scale); x < run_end; ++x)
                row[x] = pixel;
        }
    }
}

void PictureScaler::draw_blended(const std::uint32_t* source, const PixelRect& area,
                                 std::uint32_t* target, int target_pitch_px) const {
    for (int y = area.y; y < area.y + area.height; ++y) {
        const AxisSample& row = rows_[y];
        const std::uint32_t* upper =
            source + static_cast<std::ptrdiff_t>(row.first) * source_width_;
        const std::uint32_t* lower =
            source + static_cast<std::ptrdiff_t>(row.second) * source_width_;
        std::uint32_t* out = target + static_cast<std::ptrdiff_t>(y) * target_pitch_px;
        // Two blends across, one in each source row, then one down between their results. Where a
        // row's sample names a single source row, its weight is 0 and the lower result is dropped.
        for (int x = area.x; x < area.x + area.width; ++x) {
            const AxisSample& column = columns_[x];
            const std::uint32_t above =
                blend(upper[column.first], upper[column.second], column.weight);
            const std::uint32_t below =
                blend(lower[column.first], lower[column.second], column.weight);
            out[x] = blend(above, below, row.weight);
        }
    }
}

}  // namespace platform::window
