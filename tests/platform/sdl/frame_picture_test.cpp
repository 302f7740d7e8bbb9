/*
 * Checks how FramePicture follows a VgaAdapter: update converts what changed into 32-bit pixels
 * and returns the changed rectangles, while changed only tells whether there is anything to take
 * in. The tests alter the adapter through its pixels, plane bytes, palette or mode, call update,
 * and compare the areas and pixels. Every update uses up the pending changes, so the order of
 * calls decides what the next one reports.
 */
#include "platform/sdl/frame_picture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/image/frame_pixels.h"
#include "tests/support/plane_bytes.h"

namespace platform::sdl {
namespace {

using Areas = std::vector<PixelRect>;

// The top byte is the opaque alpha, followed by red, green and blue: 0xFFFFFF55 is full red and
// green with 0x55 of blue.
constexpr std::uint32_t blue = 0xFF0000AAu;
constexpr std::uint32_t yellow = 0xFFFFFF55u;
constexpr std::uint32_t black = 0xFF000000u;

// Rows lie screen_width apart, with no padding between them.
std::uint32_t pixel(const FramePicture& picture, int x, int y) {
    return picture.pixels()[y * screen_width + x];
}

class FramePictureTest : public ::testing::Test {
  protected:
    // The first update after a mode change reports the whole screen. Taking it here leaves each
    // test with its own changes only.
    void SetUp() override {
        adapter.set_mode(VideoMode::vga_640x480);
        picture.update(adapter);
    }
    VgaAdapter adapter;
    FramePicture picture;
};

TEST_F(FramePictureTest, AModeShowsWholeAndThenOnlyWhatChanged) {
    // A new pair is needed, as the fixture's picture has already had its first update.
    VgaAdapter fresh;
    fresh.set_mode(VideoMode::ega_640x350);
    FramePicture other;
    EXPECT_EQ(other.update(fresh), (Areas{{0, 0, 640, 350}}));
    EXPECT_EQ(other.height(), 350);
    EXPECT_FALSE(other.changed(fresh));
    EXPECT_EQ(other.update(fresh), Areas{});
}

TEST_F(FramePictureTest, AChangedPixelGivesItsCell) {
    adapter.set_pixel(100, 50, 14);
    EXPECT_TRUE(picture.changed(adapter));
    // Cells are 8 by 8: 100 / 8 is 12 and 50 / 8 is 6, so the corner is at 96, 48.
    EXPECT_EQ(picture.update(adapter), (Areas{{96, 48, 8, 8}}));
    EXPECT_EQ(pixel(picture, 100, 50), yellow);
    EXPECT_EQ(pixel(picture, 101, 50), black);
    // The dirty marks live in the adapter's memory, and update clears them there.
    EXPECT_FALSE(adapter.memory().any_dirty());
}

TEST_F(FramePictureTest, NeighbouringCellsOfARowMakeOneArea) {
    adapter.set_pixel(8, 0, 1);
    adapter.set_pixel(23, 7, 1);
    adapter.set_pixel(40, 8, 1);
    EXPECT_EQ(picture.update(adapter), (Areas{{8, 0, 16, 8}, {40, 8, 8, 8}}));
}

TEST_F(FramePictureTest, AWriteOfTheSameBytesChangesNothing) {
    testing_support::store_plane_byte(adapter, 0, 80 * 10 + 3,
                                      adapter.memory().byte(0, 80 * 10 + 3));
    EXPECT_EQ(picture.update(adapter), Areas{});
}

TEST_F(FramePictureTest, APaletteChangeRedrawsAll) {
    // No plane byte changes here, so dirty memory alone could not reveal the redraw.
    adapter.palette().set_attribute(0, 1);  // colour 0 shows blue
    EXPECT_TRUE(picture.changed(adapter));
    EXPECT_EQ(picture.update(adapter), (Areas{{0, 0, 640, 480}}));
    EXPECT_EQ(pixel(picture, 0, 0), blue);
    EXPECT_EQ(pixel(picture, 639, 479), blue);
}

TEST_F(FramePictureTest, TheLastCellsOfThe350LineModeAreCut) {
    adapter.set_mode(VideoMode::ega_640x350);
    picture.update(adapter);
    adapter.set_pixel(639, 349, 14);
    EXPECT_EQ(picture.update(adapter), (Areas{{632, 344, 8, 6}}));
}

// Against the platform's own straightforward conversion, on planes full of noise.
TEST_F(FramePictureTest, PixelsAreTheFrameThroughThePalette) {
    // The fixed seed gives the same noise on every run.
    std::mt19937 noise(7);
    adapter.palette().set_attribute(3, 0x3E);
    // The offset runs to 80 * 480 = 38400, which still fits 16 bits, so the loop ends.
    for (int p = 0; p < plane_count; ++p)
        for (std::uint16_t offset = 0; offset < 80 * 480; ++offset)
            testing_support::store_plane_byte(adapter, p, offset,
                                              static_cast<std::uint8_t>(noise()));
    picture.update(adapter);
    // Round 0 compares the picture after the planes were filled, round 1 after the 200 scattered
    // writes, where a cell missed by update would show as an old pixel.
    for (int round = 0; round < 2; ++round) {
        const std::vector<std::uint8_t> rgb = frame_rgb(adapter);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < screen_width; ++x) {
                const std::size_t at = (std::size_t{screen_width} * y + x) * 3;
                const std::uint32_t expected = 0xFF000000u | std::uint32_t{rgb[at]} << 16 |
                                               std::uint32_t{rgb[at + 1]} << 8 | rgb[at + 2];
                // An ASSERT, so that one wrong conversion does not report hundreds of thousands of
                // pixels.
                ASSERT_EQ(pixel(picture, x, y), expected) << x << "," << y;
            }
        }
        // Then a scattering of changes, taken in by lines.
        for (int i = 0; i < 200; ++i)
            testing_support::store_plane_byte(adapter, static_cast<int>(noise() % plane_count),
                                              static_cast<std::uint16_t>(noise() % (80 * 480)),
                                              static_cast<std::uint8_t>(noise()));
        picture.update(adapter);
    }
}

}  // namespace
}  // namespace platform::sdl
