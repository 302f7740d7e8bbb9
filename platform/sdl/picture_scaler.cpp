/*
 * Scales a picture by looking up, for each target column and row, which two source pixels it reads
 * and how they are weighted. configure() builds these tables and must come before the rest, since
 * without it the target size is zero and nothing is drawn. target_area() searches the tables to
 * turn a changed source area into the target area to redraw, which draw() then fills row by row
 * through draw_row(), taking the cheapest path the weights allow.
 */
#include "platform/sdl/picture_scaler.h"

#include <algorithm>

namespace platform::sdl {
namespace {

constexpr std::uint32_t red_blue_mask = 0x00FF00FFu;
constexpr std::uint32_t green_mask = 0x0000FF00u;
constexpr std::uint32_t opaque = 0xFF000000u;
constexpr int blend_shift = 8;  // blend_one == 1 << blend_shift

// a and b mixed, b by weight / blend_one; two channels at a time in one register.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
    const std::uint32_t w = static_cast<std::uint32_t>(weight);
    const std::uint32_t keep = blend_one - w;
    // Red and blue lie 8 bits apart, so each product, at most 255 * 256, grows into the gap
    // without touching the other channel. Mixing 255 and 0 at weight 128 gives 32640 >> 8 = 127.
    const std::uint32_t red_blue =
        (((a & red_blue_mask) * keep + (b & red_blue_mask) * w) >> blend_shift) & red_blue_mask;
    const std::uint32_t green =
        (((a & green_mask) * keep + (b & green_mask) * w) >> blend_shift) & green_mask;
    return opaque | red_blue | green;
}

// The first and one past the last target index whose samples read source [begin, end).
std::pair<int, int> reaching(const std::vector<AxisSample>& samples, int begin, int end) {
    // Both searches need first and second never to decrease along the samples. For samples (0,0),
    // (0,1), (1,1), the source range [1, 2) gives targets [1, 3): the middle one counts because it
    // blends in pixel 1.
    const auto first = std::partition_point(samples.begin(), samples.end(),
                                            [&](const AxisSample& s) { return s.second < begin; });
    const auto last = std::partition_point(first, samples.end(),
                                           [&](const AxisSample& s) { return s.first < end; });
    return {static_cast<int>(first - samples.begin()), static_cast<int>(last - samples.begin())};
}

// Each of `count` pixels `repeat` times over; the usual whole scales unrolled.
template <int Repeat>
void repeat_pixels(const std::uint32_t* from, int count, std::uint32_t* out) {
    for (int i = 0; i < count; ++i)
        for (int r = 0; r < Repeat; ++r) out[Repeat * i + r] = from[i];
}

void repeat_pixels(const std::uint32_t* from, int count, int repeat, std::uint32_t* out) {
    switch (repeat) {
        case 2:
            return repeat_pixels<2>(from, count, out);
        case 3:
            return repeat_pixels<3>(from, count, out);
        case 4:
            return repeat_pixels<4>(from, count, out);
        default:
            for (int i = 0; i < count; ++i) std::fill_n(out + repeat * i, repeat, from[i]);
    }
}

}  // namespace

void PictureScaler::configure(int source_width, int source_height, int target_width,
                              int target_height) {
    source_width_ = source_width;
    columns_ = axis_samples(source_width, target_width);
    rows_ = axis_samples(source_height, target_height);
    columns_unblended_ = std::all_of(columns_.begin(), columns_.end(),
                                     [](const AxisSample& s) { return s.weight == 0; });
    columns_identity_ = columns_unblended_ && target_width == source_width;
    // Zero means no whole repeat: 640 to 1280 unblended gives 2, while 640 to 960 gives 0 because
    // of the remainder.
    column_repeat_ = columns_unblended_ && source_width > 0 && target_width % source_width == 0
                         ? target_width / source_width
                         : 0;
}

PixelRect PictureScaler::target_area(const PixelRect& source_area) const {
    if (source_area.empty()) return {};
    const auto [left, right] = reaching(columns_, source_area.x, source_area.x + source_area.width);
    const auto [top, bottom] = reaching(rows_, source_area.y, source_area.y + source_area.height);
    return {left, top, right - left, bottom - top};
}

void PictureScaler::draw(const std::uint32_t* source, const PixelRect& area, std::uint32_t* target,
                         int target_pitch_px) const {
    const int bottom = std::min(area.y + area.height, target_height());
    const int left = std::max(area.x, 0);
    const int right = std::min(area.x + area.width, target_width());
    // Rows go from top to bottom because a row may be copied from the finished one just above it
    // in the target.
    for (int y = std::max(area.y, 0); y < bottom; ++y) {
        std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * target_pitch_px;
        // A row made of the same samples as the one above is a copy of it.
        if (y > area.y && rows_[y] == rows_[y - 1] && left < right) {
            std::copy(row - target_pitch_px + left, row - target_pitch_px + right, row + left);
            continue;
        }
        draw_row(source, y, area.x, area.x + area.width, row);
    }
}

void PictureScaler::draw_row(const std::uint32_t* source, int y, int x_begin, int x_end,
                             std::uint32_t* out_row) const {
    const AxisSample& row = rows_[y];
    const std::uint32_t* upper = source + static_cast<std::ptrdiff_t>(row.first) * source_width_;
    const std::uint32_t* lower = source + static_cast<std::ptrdiff_t>(row.second) * source_width_;
    x_begin = std::max(x_begin, 0);
    x_end = std::min(x_end, target_width());
    // Rows that blend nothing are plain copies, or plain picks of source pixels.
    if (row.weight == 0 && columns_identity_) {
        // The larger of the two ends keeps the range from running backwards when clipping leaves
        // nothing to draw.
        std::copy(upper + x_begin, upper + std::max(x_begin, x_end), out_row + x_begin);
        return;
    }
    // Both ends must fall on source pixel boundaries, as repeating writes whole groups. At a
    // repeat of 3, targets 3 to 9 take 2 source pixels from pixel 1; a start at 4 falls through to
    // the single picks below.
    if (row.weight == 0 && column_repeat_ > 0 && x_begin % column_repeat_ == 0 &&
        x_end % column_repeat_ == 0) {
        const int from = x_begin / column_repeat_;
        repeat_pixels(upper + from, (x_end - x_begin) / column_repeat_, column_repeat_,
                      out_row + x_begin);
        return;
    }
    if (row.weight == 0 && columns_unblended_) {
        for (int x = x_begin; x < x_end; ++x) out_row[x] = upper[columns_[x].first];
        return;
    }
    // Each source row is blended across first and the two results are then blended down; a zero
    // weight skips its step, so the second pixel or row is not read.
    for (int x = x_begin; x < x_end; ++x) {
        const AxisSample& column = columns_[x];
        std::uint32_t pixel = upper[column.first];
        if (column.weight != 0) pixel = blend(pixel, upper[column.second], column.weight);
        if (row.weight != 0) {
            std::uint32_t below = lower[column.first];
            if (column.weight != 0) below = blend(below, lower[column.second], column.weight);
            pixel = blend(pixel, below, row.weight);
        }
        out_row[x] = pixel;
    }
}

}  // namespace platform::sdl
