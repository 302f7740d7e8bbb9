// Pictures larger than the screen: sharp squares of the mode's pixels, the 640 x 350 mode in
// the same 4:3 picture, and the wallpaper centred on black.
#include "platform/image/scaled_picture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using platform::RgbPicture;
using platform::VgaAdapter;
using platform::VideoMode;

// The mode is set first because the rows are drawn within its height. The changed palette entry
// makes a picture that ignores the palette differ from the frame. The seed is fixed, so a failure
// repeats, but the order in which the three arguments draw their numbers is the compiler's choice:
// compare with the adapter's own frame, not with pixels written into a test.
VgaAdapter noisy_adapter(VideoMode mode) {
    VgaAdapter adapter;
    adapter.set_mode(mode);
    adapter.palette().set_attribute(5, 0x2D);
    std::mt19937 noise(11);
    for (int i = 0; i < 20000; ++i)
        adapter.set_pixel(static_cast<int>(noise() % platform::screen_width),
                          static_cast<int>(noise() % adapter.height()),
                          static_cast<int>(noise() % platform::colour_count));
    return adapter;
}

// The coordinates must lie inside the picture, as nothing is checked here. In a picture 640 wide,
// x 2 and y 1 start at byte (640 + 2) * 3 = 1926.
std::array<std::uint8_t, 3> pixel(const RgbPicture& picture, int x, int y) {
    const auto at = (static_cast<std::size_t>(y) * picture.width + x) * 3;
    return {picture.rgb[at], picture.rgb[at + 1], picture.rgb[at + 2]};
}

// A picture with each pixel blown up into a scale x scale square.
RgbPicture blown_up(const RgbPicture& picture, int scale) {
    // Starts with no bytes and is filled by appending, so the loops must go row by row, left to
    // right. Whole division repeats the source: at scale 2, columns 0 and 1 both take pixel 0.
    RgbPicture big{picture.width * scale, picture.height * scale, {}};
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            for (const std::uint8_t byte : pixel(picture, x / scale, y / scale))
                big.rgb.push_back(byte);
    return big;
}

TEST(ScaledPicture, EachScaleIsTheShotBlownUp) {
    const VgaAdapter adapter = noisy_adapter(VideoMode::vga_640x480);
    const RgbPicture shot{640, 480, platform::frame_rgb(adapter)};
    const RgbPicture one = platform::scaled_picture(adapter, 1);
    EXPECT_EQ(one.rgb, shot.rgb);
    for (const int scale : {2, 8}) {
        const RgbPicture scaled = platform::scaled_picture(adapter, scale);
        ASSERT_EQ(scaled.width, 640 * scale);
        ASSERT_EQ(scaled.height, 480 * scale);
        // Compared as a plain truth so that a failure prints the scale and not the bytes, nearly
        // 59 million of them at scale 8.
        EXPECT_TRUE(scaled.rgb == blown_up(shot, scale).rgb) << "scale " << scale;
    }
}

// The 350 lines fill 480 rows a scale: every line in order, each on as many rows as its share
// of the height gives it, one more or less (at scale 1, 480 / 350 is 1.37: one or two rows).
TEST(ScaledPicture, TheHelpScreensLinesFillTheSameFourByThreePicture) {
    const VgaAdapter adapter = noisy_adapter(VideoMode::ega_640x350);
    const std::vector<std::uint8_t> shot = platform::frame_rgb(adapter);
    for (const int scale : {1, 2, 8}) {
        const RgbPicture picture = platform::scaled_picture(adapter, scale);
        ASSERT_EQ(picture.height, 480 * scale);
        const std::size_t line_bytes = 640 * 3;
        // True when row y shows the given source line across its full width, with each source
        // pixel scale columns wide.
        const auto shows_line = [&](int y, int line) {
            for (int x = 0; x < picture.width; ++x) {
                const auto at = (static_cast<std::size_t>(y) * picture.width + x) * 3;
                const auto from = static_cast<std::size_t>(line) * line_bytes + (x / scale) * 3;
                if (!std::equal(&picture.rgb[at], &picture.rgb[at] + 3, &shot[from])) return false;
            }
            return true;
        };
        // Rounded down: 1, 2 and 10 rows for scales 1, 2 and 8, so at scale 8 a line may take 10
        // or 11 (3840 / 350 is 10.97).
        const int fewest = 480 * scale / 350;
        int line = 0;
        int rows_of_line = 0;
        for (int y = 0; y < picture.height; ++y) {
            // A row that no longer matches ends the current line. This needs neighbouring lines to
            // differ, which the noise provides; two equal ones would be counted as one. The first
            // row has no line to end and goes straight to the check below.
            if (rows_of_line > 0 && !shows_line(y, line)) {
                EXPECT_GE(rows_of_line, fewest) << "scale " << scale << ", line " << line;
                EXPECT_LE(rows_of_line, fewest + 1) << "scale " << scale << ", line " << line;
                ++line;
                rows_of_line = 0;
            }
            // After a change of line the row must show the very next one, so a skipped, repeated
            // or mixed line stops the test here.
            ASSERT_TRUE(shows_line(y, line)) << "scale " << scale << ", row " << y;
            ++rows_of_line;
        }
        EXPECT_EQ(line, 349) << "every line shown, the last at the bottom";
    }
}

TEST(ScaledPicture, BeforeAnyModeItIsBlack) {
    const RgbPicture picture = platform::scaled_picture(VgaAdapter{}, 2);
    ASSERT_EQ(picture.rgb.size(), std::size_t{1280} * 960 * 3);
    // Black is three zero bytes, so the zeros must be as many as the bytes.
    EXPECT_EQ(std::count(picture.rgb.begin(), picture.rgb.end(), 0), 1280 * 960 * 3);
}

// Desktop size, the scale expected, where the picture lands.
struct WallpaperCase {
    // The scale is the largest that fits both ways, and the offsets are half of what is left,
    // rounded down. For 1920 x 1080, scale 3 would need 1440 rows, so 2 gives 1280 x 960 at 320,
    // 60. A width of 1279 is one short of scale 2, and its left edge is 639 / 2 = 319.
    int width, height, scale, left, top;
};

TEST(WallpaperPicture, TheLargestWholeScaleThatFitsCentredOnBlack) {
    const VgaAdapter adapter = noisy_adapter(VideoMode::vga_640x480);
    for (const WallpaperCase c :
         {WallpaperCase{1920, 1080, 2, 320, 60}, WallpaperCase{2560, 1440, 3, 320, 0},
          WallpaperCase{1279, 1024, 1, 319, 272}, WallpaperCase{5120, 2880, 6, 640, 0}}) {
        const RgbPicture wall = platform::wallpaper_picture(adapter, c.width, c.height);
        ASSERT_EQ(wall.width, c.width);
        ASSERT_EQ(wall.height, c.height);
        const RgbPicture scaled = platform::scaled_picture(adapter, c.scale);
        // Results are gathered over the whole wallpaper and checked once a case, not reported for
        // every pixel.
        std::size_t black_outside = 0;
        bool inside_same = true;
        for (int y = 0; y < wall.height; ++y)
            for (int x = 0; x < wall.width; ++x) {
                // Position within the scaled picture, negative to the left of it or above it. The
                // range test has to come before pixel() reads there.
                const int px = x - c.left, py = y - c.top;
                const bool inside = px >= 0 && py >= 0 && px < scaled.width && py < scaled.height;
                if (inside)
                    inside_same = inside_same && pixel(wall, x, y) == pixel(scaled, px, py);
                else
                    black_outside += pixel(wall, x, y) == std::array<std::uint8_t, 3>{};
            }
        EXPECT_TRUE(inside_same) << c.width << "x" << c.height;
        // The black pixels outside must be as many as the whole border, so a single coloured one
        // fails: 2073600 - 1228800 = 844800 for the first case.
        EXPECT_EQ(black_outside,
                  std::size_t(c.width) * c.height - std::size_t(scaled.width) * scaled.height)
            << c.width << "x" << c.height;
    }
}

// A desktop smaller than the screen's own pixels still gets all of them.
TEST(WallpaperPicture, ADesktopSmallerThanThePictureGetsThePictureWhole) {
    const VgaAdapter adapter = noisy_adapter(VideoMode::vga_640x480);
    const RgbPicture wall = platform::wallpaper_picture(adapter, 320, 200);
    // The scale does not go below 1, so the result is larger than the 320 x 200 asked for; its
    // size has to be read from the picture itself.
    EXPECT_EQ(wall.width, 640);
    EXPECT_EQ(wall.height, 480);
    EXPECT_EQ(wall.rgb, platform::scaled_picture(adapter, 1).rgb);
}

}  // namespace
