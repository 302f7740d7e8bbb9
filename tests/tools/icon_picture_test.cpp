/*
 * Checks cropping to a square, scaling by area and reading PNG files, on pictures small enough to
 * work out by hand. Most are grey, built from a short list of lit pixels and reduced again to one
 * level per pixel for comparison. The refusals expected are a size of 0 and a missing file.
 */
#include "tools/icon/icon_picture.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/image/png_file.h"
#include "tests/support/font_fixture.h"

namespace {

using icon::RgbPicture;

// A picture whose pixels all hold grey level 0 but the ones listed.
RgbPicture grey_picture(int width, int height, std::initializer_list<std::array<int, 3>> pixels) {
    RgbPicture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    for (const auto& [x, y, level] : pixels)
        for (int c = 0; c < 3; ++c) picture.rgb[(std::size_t(y) * width + x) * 3 + c] = level;
    return picture;
}

std::vector<int> grey_levels(const RgbPicture& picture) {
    std::vector<int> levels;
    // One channel of each pixel is enough, since the pictures compared this way are grey.
    for (std::size_t i = 0; i < picture.rgb.size(); i += 3) levels.push_back(picture.rgb[i]);
    return levels;
}

TEST(IconPicture, CentreSquareKeepsTheMiddleOfTheLongerSide) {
    // Columns 1 and 2 of the four stay, so 10 and 20 survive and the 30 in column 3 is cut away.
    const auto wide = icon::centre_square(grey_picture(4, 2, {{1, 0, 10}, {2, 1, 20}, {3, 1, 30}}));
    EXPECT_EQ(wide.width, 2);
    EXPECT_EQ(wide.height, 2);
    EXPECT_EQ(grey_levels(wide), (std::vector<int>{10, 0, 0, 20}));
    const auto tall = icon::centre_square(grey_picture(1, 3, {{0, 1, 40}}));
    EXPECT_EQ(grey_levels(tall), (std::vector<int>{40}));
}

// 3 x 3 into 2 x 2: each icon pixel covers 1.5 x 1.5 picture pixels, so a corner pixel
// weighs 4/9, an edge pixel 2/9 in each of two icon pixels, the centre 1/9 in all four.
TEST(IconPicture, EachIconPixelIsTheAreaWeightedMean) {
    struct Case {
        RgbPicture picture;
        std::vector<int> expected;
    };
    // 90 divides by 9, so the first three cases have whole means: 90 * 4/9 = 40, 90/9 = 10, 90 *
    // 2/9 = 20. The last two test rounding: 2/4 becomes 1 and 1/4 becomes 0.
    const Case cases[] = {
        {grey_picture(3, 3, {{0, 0, 90}}), {40, 0, 0, 0}},
        {grey_picture(3, 3, {{1, 1, 90}}), {10, 10, 10, 10}},
        {grey_picture(3, 3, {{1, 0, 90}}), {20, 20, 0, 0}},
        {grey_picture(2, 2, {{0, 0, 1}, {1, 0, 1}}), {1}},  // a half rounds up
        {grey_picture(2, 2, {{0, 0, 1}}), {0}},
    };
    for (const auto& [picture, expected] : cases) {
        const int size_px = expected.size() == 1 ? 1 : 2;
        EXPECT_EQ(grey_levels(icon::scale_by_area(picture, size_px)), expected);
    }
}

TEST(IconPicture, AnEvenColourStaysEvenAtEveryIconSize) {
    RgbPicture picture{480, 480, std::vector<std::uint8_t>(480 * 480 * 3, 201)};
    // Weights that don't add up to one would show as a level other than 201. At 479 the icon
    // pixels straddle picture pixels by ever-changing amounts, and 480 is the picture's own size.
    for (const int size_px : {16, 22, 24, 32, 48, 64, 128, 256, 479, 480}) {
        const auto scaled = icon::scale_by_area(picture, size_px);
        ASSERT_EQ(scaled.rgb.size(), std::size_t(size_px) * size_px * 3);
        EXPECT_EQ(scaled.rgb, std::vector<std::uint8_t>(scaled.rgb.size(), 201)) << size_px;
    }
    EXPECT_THROW(icon::scale_by_area(picture, 0), icon::IconFailure);
}

TEST(IconPicture, ReadsThePixelsOfAWrittenPictureAndRefusesAMissingOne) {
    const testing_support::TempFolder folder;
    const auto file = folder.path() / "picture.png";
    // Twelve different values, so swapped channels, pixels or rows would show.
    const std::vector<std::uint8_t> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_EQ(platform::save_png_rgb(file, 2, 2, rgb, platform::Overwrite::allowed).outcome,
              platform::WriteOutcome::written);
    const auto picture = icon::read_png_rgb(file);
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.rgb, rgb);
    EXPECT_THROW(icon::read_png_rgb(folder.path() / "missing.png"), icon::IconFailure);
}

}  // namespace
