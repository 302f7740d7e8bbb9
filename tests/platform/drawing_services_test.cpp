/*
 * Tests the drawing services by reading back the adapter's pixels, in the 640 x 480 mode unless a
 * test changes it. Small shapes are compared with bitmaps written as strings, one hex digit per
 * pixel, and larger ones with a property or a second algorithm. Several tests end with
 * expect_rest_state, because a service that leaves the adapter's masks changed would spoil
 * whatever is drawn next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/services.h"
#include "tests/support/screen_bitmap.h"
#include "tests/support/test_host.h"

namespace {

using platform::machine;
using platform::Point;
using testing_support::Bitmap;
using testing_support::draw_bitmap;
using testing_support::expect_screen;

class DrawingServices : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::start_test_machine(host);
        platform::set_mode(platform::VideoMode::vga_640x480);
    }
    // Every drawing service leaves the registers as draw_glyphs expects them.
    void expect_rest_state() {
        EXPECT_TRUE(machine().adapter.at_rest());
        // The low four bits enable writing to the four colour planes; a full bit mask lets all
        // eight pixels of a byte change.
        EXPECT_EQ(machine().adapter.map_mask() & 0x0F, 0x0F);
        EXPECT_EQ(machine().adapter.bit_mask(), 0xFF);
    }
    int pixel(int x, int y) { return machine().adapter.pixel(x, y); }
    testing_support::TestHost host;
};

TEST_F(DrawingServices, SetModeClearsToColourZeroAndResetsThePalette) {
    // Puts colour 9 on the whole screen and blue in entry 0, so that neither the cleared pixels
    // nor the reset palette can pass by having been right already.
    platform::filled_box({0, 0}, {639, 479}, 9);
    machine().adapter.palette().set_attribute(0, 1);
    platform::set_mode(platform::VideoMode::ega_640x350);
    EXPECT_EQ(machine().adapter.height(), 350);
    EXPECT_EQ(pixel(0, 0), 0);
    EXPECT_EQ(pixel(639, 349), 0);
    EXPECT_EQ(machine().adapter.palette().rgb(0), (platform::Rgb{0, 0, 0}));
    expect_rest_state();
}

TEST_F(DrawingServices, SetModeToTheModeInForceChangesNothing) {
    platform::filled_box({10, 10}, {20, 20}, 5);
    const auto modes_before = host.modes.size();
    platform::set_mode(platform::VideoMode::vga_640x480);
    EXPECT_EQ(pixel(15, 15), 5);
    // The host is not told of a mode change either.
    EXPECT_EQ(host.modes.size(), modes_before);
}

TEST_F(DrawingServices, FilledBoxCoversItsEdgesWhicheverCornerComesFirstAndStopsAtTheScreen) {
    struct Case {
        Point corner1, corner2;
        int colour;
        Bitmap expected;
    };
    // Each bitmap starts with its top left position. The first box runs from (2, 1) to (5, 3)
    // although its corners are given the other way round; the second is cut to the four pixels at
    // the screen's origin; the third is cut at (639, 479), leaving 3 x 3 pixels.
    const Case cases[] = {
        {{5, 3},
         {2, 1},
         12,
         {{0, 0}, {"00000000", "00cccc00", "00cccc00", "00cccc00", "00000000"}}},
        {{-3, -2}, {1, 1}, 9, {{0, 0}, {"9900", "9900", "0000"}}},
        {{700, 500}, {637, 477}, 5, {{636, 476}, {"0000", "0555", "0555", "0555"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        // Wipes the previous case's box, which would otherwise show beside the new one.
        platform::filled_box({0, 0}, {639, 479}, 0);
        platform::filled_box(c.corner1, c.corner2, c.colour);
        expect_screen({c.expected});
    }
    expect_rest_state();
}

TEST_F(DrawingServices, SmallCircleIsTheClosedMidpointOutline) {
    platform::circle({5, 5}, 3.0f, 4);
    // The bitmap starts at (1, 1), so its second row is y = 2, the centre's 5 less the radius 3,
    // and the side pixels stand at x = 2 and x = 8.
    expect_screen({{{1, 1},
                    {
                        "000000000",
                        "000444000",
                        "004000400",
                        "040000040",
                        "040000040",
                        "040000040",
                        "004000400",
                        "000444000",
                        "000000000",
                    }}});
    expect_rest_state();
}

// The opening picture's circle: every pixel of its outline within a pixel of the radius, in
// both directions alike (square pixels).
TEST_F(DrawingServices, LargeCircleIsATrueCircle) {
    platform::circle({320, 240}, 160.0f, 4);
    int outline = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (pixel(x, y) == 4) {
                ++outline;
                const int dx = x - 320, dy = y - 240;
                EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 160.0, 1.0) << x << "," << y;
            }
    // The distance check passes for an outline with gaps, or for none at all. An unbroken one
    // takes about 8 * 160 / √2 = 905 pixels, so this bound catches large holes.
    EXPECT_GT(outline, 800);
    EXPECT_EQ(pixel(480, 240), 4);
    EXPECT_EQ(pixel(320, 80), 4);
}

// The fill takes every colour but the border's, and spreads only to the four neighbours: the
// diagonal step in the border at the top right holds, and the border-coloured pixel inside
// stays.
TEST_F(DrawingServices, FloodFillStopsAtTheBorderColourAndCrossesOthers) {
    draw_bitmap({{0, 0},
                 {
                     "11111111",
                     "14444111",
                     "14020411",
                     "14040041",
                     "14000041",
                     "14444441",
                     "11111111",
                 }});
    // The colour 2 pixel at (3, 2) is crossed and filled, while the 4 at (3, 3) stays. A fill that
    // also spread diagonally would slip out between (5, 2) and (6, 3).
    platform::flood_fill({2, 2}, 14, 4);
    expect_screen({{{0, 0},
                    {
                        "11111111",
                        "14444111",
                        "14eee411",
                        "14e4ee41",
                        "14eeee41",
                        "14444441",
                        "11111111",
                    }}});
    expect_rest_state();
}

// Against a plain pixel-by-pixel fill of the same noise: a maze of border pixels, in the
// screen's corner so that the fill meets its edges, and with the fill colour among the
// colours already there.
TEST_F(DrawingServices, FloodFillReachesExactlyTheAreaConnectedToTheStart) {
    constexpr int width = 96, height = 64, border = 4, fill = 2;
    // A fixed seed gives the same maze on every run, as the standard defines this generator's
    // sequence.
    std::mt19937 noise(3);
    std::vector<int> colours(width * height);
    // About a third of the pixels become border; the others take 0, 1 or 2, where 2 is the fill
    // colour itself.
    for (int& colour : colours) colour = noise() % 3 == 0 ? border : static_cast<int>(noise() % 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Border on the right and bottom closes the area there; at the left and top the
            // screen's own edges have to stop the fill.
            const bool edge = x == width - 1 || y == height - 1;
            colours[y * width + x] = edge ? border : colours[y * width + x];
            machine().adapter.set_pixel(x, y, colours[y * width + x]);
        }
    const Point start{10, 10};
    // The noise may have put border at the start, and then nothing would be filled.
    colours[start.y * width + start.x] = 0;
    machine().adapter.set_pixel(start.x, start.y, 0);
    std::vector<int> expected = colours;
    // Visits are recorded apart from the colours, since a pixel that already has the fill colour
    // must still be passed through.
    std::vector<bool> seen(colours.size());
    std::vector<Point> pending{start};
    while (!pending.empty()) {
        const Point p = pending.back();
        pending.pop_back();
        // The range tests come before seen is indexed, as neighbours are pushed without a check.
        if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height || seen[p.y * width + p.x])
            continue;
        seen[p.y * width + p.x] = true;
        if (colours[p.y * width + p.x] == border) continue;
        expected[p.y * width + p.x] = fill;
        pending.insert(pending.end(),
                       {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}});
    }
    platform::flood_fill(start, fill, border);
    // Counted and checked once, so that a wrong fill gives one failure instead of thousands.
    int mismatches = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) mismatches += pixel(x, y) != expected[y * width + x];
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(pixel(width, 0), 0);  // beyond the border nothing changed
    expect_rest_state();
}

TEST_F(DrawingServices, SaveAndRestoreBlockBringBackAllFourPlanes) {
    // An 8 x 2 block at an unaligned x, every pixel a different colour.
    for (int x = 0; x < 8; ++x) {
        // The rows hold colours 0 to 7 and 15 to 8, so all sixteen occur. As 101 is 5 past a
        // multiple of 8, each row has three pixels in one screen byte and five in the next.
        machine().adapter.set_pixel(101 + x, 50, x);
        machine().adapter.set_pixel(101 + x, 51, 15 - x);
    }
    // Sixteen pixels of four bits make four words, yet the block needs six: the next test shows
    // five being refused for the same size.
    std::vector<std::int16_t> area(6);
    platform::save_block({101, 50}, {108, 51}, area);
    platform::filled_box({0, 0}, {639, 479}, 3);
    platform::restore_block({101, 50}, area);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(pixel(101 + x, 50), x);
        EXPECT_EQ(pixel(101 + x, 51), 15 - x);
    }
    // Pixels left of, right of and below the block keep the colour 3 drawn after the save.
    EXPECT_EQ(pixel(100, 50), 3);
    EXPECT_EQ(pixel(109, 51), 3);
    EXPECT_EQ(pixel(101, 52), 3);
    expect_rest_state();
}

TEST_F(DrawingServices, BlocksThatDoNotFitAreFailures) {
    std::vector<std::int16_t> small(5);
    EXPECT_THROW(platform::save_block({0, 0}, {7, 1}, small), platform::Failure);
    std::vector<std::int16_t> area(6);
    // The array is large enough here, but columns 640 to 643 lie off the screen.
    EXPECT_THROW(platform::save_block({636, 0}, {643, 1}, area), platform::Failure);
    // Fills the array with a valid 8 x 2 block, so that the restore fails for its position: from x
    // = 636 it would reach column 643.
    platform::save_block({0, 0}, {7, 1}, area);
    EXPECT_THROW(platform::restore_block({636, 0}, area), platform::Failure);
}

TEST_F(DrawingServices, DefaultPaletteIsTheStandardSixteenColours) {
    const auto& palette = machine().adapter.palette();
    const std::vector<std::pair<int, platform::Rgb>> cases = {
        {0, {0, 0, 0}},           {1, {0, 0, 0xAA}},        {4, {0xAA, 0, 0}},
        {6, {0xAA, 0x55, 0}},     {7, {0xAA, 0xAA, 0xAA}},  {8, {0x55, 0x55, 0x55}},
        {11, {0x55, 0xFF, 0xFF}}, {12, {0xFF, 0x55, 0x55}}, {14, {0xFF, 0xFF, 0x55}},
        {15, {0xFF, 0xFF, 0xFF}},
    };
    for (const auto& [colour, rgb] : cases)
        EXPECT_EQ(palette.rgb(colour), rgb) << "colour " << colour;
}

}  // namespace
