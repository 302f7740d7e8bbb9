/*
 * Checks how a picture is fitted to a window, from the sizes down to the pixels. First come the
 * rectangle and the whole scale chosen for a given area, then the samples of one axis, which say
 * for a target pixel which one or two source pixels it takes and in what mix. The last tests draw
 * real pixels with a PictureScaler, which must be configured with both sizes before it draws. They
 * compare against values worked out by hand or against a full redraw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/window/picture_scaler.h"

namespace platform::window {
namespace {

// In 1920x1080 the height limits: 1080 * 4 / 3 = 1440 wide, with (1920 - 1440) / 2 = 240 left at
// each side. In 800x1000 the width does: 600 high, with 200 above and below. An area with no width
// gives the empty rectangle.
TEST(Letterbox, TheLargest4To3PictureCentred) {
    const struct {
        int width, height;
        PixelRect expected;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}}, {800, 1000, {0, 200, 800, 600}},
        {1000, 600, {100, 0, 800, 600}},    {0, 480, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(letterbox(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

// 1600 / 640 and 1000 / 480 both round down to 2. For 800x400 the height gives 0, but the scale
// never falls below 1, even though the picture is then taller than the area.
TEST(LargestFittingScale, TheLargestWholeMultipleThatFitsAndOneWhenNoneDoes) {
    EXPECT_EQ(largest_fitting_scale(1600, 1000, 640, 480), 2);
    EXPECT_EQ(largest_fitting_scale(1920, 1440, 640, 480), 3);
    EXPECT_EQ(largest_fitting_scale(3840, 1000, 640, 480), 2);  // the height decides
    EXPECT_EQ(largest_fitting_scale(800, 400, 640, 480), 1);
}

// At factor 3, targets 0, 1 and 2 all take source 0 and target 3 takes source 1. An unblended
// sample names the same pixel twice, with weight 0.
TEST(AxisSamples, WholeMultiplesAreNearestOnly) {
    for (const int factor : {1, 2, 3}) {
        const auto samples = axis_samples(480, 480 * factor);
        ASSERT_EQ(samples.size(), 480u * factor);
        for (int t = 0; t < 480 * factor; ++t)
            ASSERT_EQ(samples[t], (AxisSample{t / factor, t / factor, 0})) << factor << " " << t;
    }
}

// Up to the next whole multiple, then down: each source pixel stays a solid block and only
// the seam between two neighbours may be blended, never more than one target pixel a seam.
TEST(AxisSamples, OtherSizesBlendOnlyAtTheSeams) {
    const struct {
        int source, target;
    } cases[] = {{350, 480}, {350, 960}, {480, 1080}, {640, 1440}, {350, 1080}, {480, 500}};
    for (const auto& c : cases) {
        const auto samples = axis_samples(c.source, c.target);
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(c.target));
        std::vector<int> solid(c.source, 0);
        std::vector<int> blended_at_seam(c.source, 0);
        std::vector<bool> seen(c.source, false);
        // Samples never step back along the source, or parts of the picture would appear twice or
        // out of order.
        int previous = 0;
        for (const AxisSample& s : samples) {
            ASSERT_GE(s.first, previous);
            previous = s.first;
            // Both neighbours count as seen: when the target is less than twice the source, a
            // source pixel may show only as part of a blend.
            seen[s.first] = seen[s.second] = true;
            if (s.weight == 0) {
                ASSERT_EQ(s.second, s.first);
                ++solid[s.first];
            } else {
                ASSERT_EQ(s.second, s.first + 1);
                // The weight is the share of the second pixel, strictly between none and all.
                ASSERT_GT(s.weight, 0);
                ASSERT_LT(s.weight, blend_one);
                ++blended_at_seam[s.first];
            }
        }
        // 350 to 960 has a whole multiple of 2, so each source pixel keeps at least one solid
        // target pixel. For 350 to 480 it is 1 and the bound drops to 0.
        const int whole = c.target / c.source;
        for (int i = 0; i < c.source; ++i) {
            EXPECT_GE(solid[i], whole - 1) << c.source << "->" << c.target << " at " << i;
            EXPECT_LE(blended_at_seam[i], 1) << c.source << "->" << c.target << " at " << i;
            EXPECT_TRUE(seen[i]) << c.source << "->" << c.target << " at " << i;
        }
        EXPECT_EQ(samples.front().first, 0);
        EXPECT_EQ(samples.back().first, c.source - 1);
    }
}

// The centre of target t lies at 2 * (t + 0.5) = 2t + 1, right on the border between sources 2t
// and 2t + 1, so each gives half.
TEST(AxisSamples, SmallerTargetsAreLinear) {
    const auto samples = axis_samples(480, 240);
    for (int t = 0; t < 240; ++t)
        ASSERT_EQ(samples[t], (AxisSample{2 * t, 2 * t + 1, blend_one / 2})) << t;
}

// Opaque pixels, each of a different colour: the multiplier is odd, so the products repeat in
// their low 24 bits only after 2^24 pixels. A pixel taken from the wrong place therefore shows.
std::vector<std::uint32_t> numbered_picture(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x3B1F7u & 0xFFFFFFu);
    return pixels;
}

// Draws the whole target. The scaler must be configured already, since its size gives both the
// buffer and the length of a row.
std::vector<std::uint32_t> scaled(const PictureScaler& scaler,
                                  const std::vector<std::uint32_t>& source) {
    std::vector<std::uint32_t> target(static_cast<std::size_t>(scaler.target_width()) *
                                      scaler.target_height());
    scaler.draw(source.data(), {0, 0, scaler.target_width(), scaler.target_height()}, target.data(),
                scaler.target_width());
    return target;
}

TEST(PictureScaler, WholeMultiplesRepeatEachPixel) {
    const std::vector<std::uint32_t> source = numbered_picture(4, 2);
    // The factors across and down differ, so axes mixed up would show. With 2 across and 3 down,
    // target (5, 4) is source column 2 of row 1, pixel 6.
    const struct { int across, down; } factors[] = {{2, 3}, {3, 1}, {4, 2}, {5, 2}, {1, 4}};
    for (const auto& f : factors) {
        const int width = 4 * f.across;
        const int height = 2 * f.down;
        PictureScaler scaler;
        scaler.configure(4, 2, width, height);
        const auto target = scaled(scaler, source);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(target[y * width + x], source[(y / f.down) * 4 + x / f.across])
                    << f.across << "x" << f.down << " at " << x << "," << y;
    }
}

TEST(PictureScaler, ASeamMixesItsTwoNeighboursByWhereThePixelCentreFalls) {
    struct Case {
        std::vector<std::uint32_t> source;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        // 2 -> 4 nearest -> 3 linear: the middle pixel's centre is halfway across the seam.
        {{0xFF000000u, 0xFFFFFFFFu}, {0xFF000000u, 0xFF7F7F7Fu, 0xFFFFFFFFu}},
        // 4 -> 8 nearest -> 5 linear: the centres of pixels 1, 2 and 3 fall at 1.9, 3.5 and
        // 5.1 of the 8, so the seams take 0.9, 0.5 and 0.1 of the pixel after them.
        {{0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu},
         {0xFF000000u, 0xFFE5E5E5u, 0xFF7F7F7Fu, 0xFF191919u, 0xFFFFFFFFu}},
    };
    for (const auto& c : cases) {
        const int source_size = static_cast<int>(c.source.size());
        const int target_size = static_cast<int>(c.expected.size());
        // Across, then down: both axes blend alike.
        PictureScaler across;
        across.configure(source_size, 1, target_size, 1);
        EXPECT_EQ(scaled(across, c.source), c.expected) << source_size << "->" << target_size;
        PictureScaler down;
        down.configure(1, source_size, 1, target_size);
        EXPECT_EQ(scaled(down, c.source), c.expected) << source_size << "->" << target_size;
    }
}

// Redrawing only the area that a change reaches gives the same as redrawing everything.
TEST(PictureScaler, TheTargetAreaHoldsAllThatAChangeReaches) {
    // One axis unscaled, uneven enlargements, a whole multiple and two reductions, as the reach of
    // a source pixel differs between them.
    const struct {
        int source_width, source_height, target_width, target_height;
    } sizes[] = {{64, 35, 64, 48},  {64, 48, 80, 60}, {64, 35, 144, 108},
                 {64, 48, 128, 96}, {64, 35, 50, 37}, {64, 48, 30, 22}};
    const PixelRect changes[] = {{0, 0, 8, 8}, {56, 40, 8, 8}, {17, 9, 1, 1}, {8, 16, 24, 8}};
    for (const auto& size : sizes) {
        PictureScaler scaler;
        scaler.configure(size.source_width, size.source_height, size.target_width,
                         size.target_height);
        for (PixelRect change : changes) {
            change.height = std::min(change.height, size.source_height - change.y);
            std::vector<std::uint32_t> source =
                numbered_picture(size.source_width, size.source_height);
            std::vector<std::uint32_t> target = scaled(scaler, source);
            // Flips the colour bits and leaves alpha, so each pixel of the change surely differs
            // from before.
            for (int y = change.y; y < change.y + change.height; ++y)
                for (int x = change.x; x < change.x + change.width; ++x)
                    source[y * size.source_width + x] ^= 0x00FFFFFFu;
            // The target still holds the picture from before the change. An area that is too small
            // leaves old pixels behind and the comparison fails; one larger than needed would
            // pass.
            scaler.draw(source.data(), scaler.target_area(change), target.data(),
                        size.target_width);
            EXPECT_EQ(target, scaled(scaler, source))
                << size.target_width << "x" << size.target_height << " change at " << change.x
                << "," << change.y;
        }
    }
}

}  // namespace
}  // namespace platform::window
