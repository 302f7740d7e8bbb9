#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/machine.h"
#include "platform/services.h"
#include "tests/support/test_host.h"

namespace {

using platform::machine;
using platform::Point;

class DrawingServices : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::start_test_machine(host);
        platform::set_mode(platform::VideoMode::vga_640x480);
    }
    // Every drawing service leaves the registers as draw_glyphs expects them.
    void expect_rest_state() {
        EXPECT_TRUE(machine().adapter.at_rest());
        EXPECT_EQ(machine().adapter.map_mask() & 0x0F, 0x0F);
        EXPECT_EQ(machine().adapter.bit_mask(), 0xFF);
    }
    int pixel(int x, int y) { return machine().adapter.pixel(x, y); }
    testing_support::TestHost host;
};

TEST_F(DrawingServices, SetModeClearsToColourZeroAndResetsThePalette) {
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
    EXPECT_EQ(host.modes.size(), modes_before);
}

TEST_F(DrawingServices, FilledBoxCoversEdgesIncludedWhicheverCornerComesFirst) {
    platform::filled_box({30, 20}, {10, 5}, 12);
    EXPECT_EQ(pixel(10, 5), 12);
    EXPECT_EQ(pixel(30, 20), 12);
    EXPECT_EQ(pixel(9, 5), 0);
    EXPECT_EQ(pixel(31, 20), 0);
    EXPECT_EQ(pixel(20, 4), 0);
    EXPECT_EQ(pixel(20, 21), 0);
    expect_rest_state();
}

TEST_F(DrawingServices, CircleIsATrueClosedCircle) {
    platform::circle({320, 240}, 160.0f, 4);
    // The four extremes, at the same distance in both directions: square pixels.
    EXPECT_EQ(pixel(480, 240), 4);
    EXPECT_EQ(pixel(160, 240), 4);
    EXPECT_EQ(pixel(320, 80), 4);
    EXPECT_EQ(pixel(320, 400), 4);
    EXPECT_EQ(pixel(481, 240), 0);
    EXPECT_EQ(pixel(320, 79), 0);
    int outline = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (pixel(x, y) == 4) {
                ++outline;
                const int dx = x - 320, dy = y - 240;
                EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 160.0, 1.0) << x << "," << y;
            }
    EXPECT_GT(outline, 800);
    expect_rest_state();
}

TEST_F(DrawingServices, FloodFillStopsAtTheBorderColourOnly) {
    platform::filled_box({0, 0}, {639, 479}, 1);
    platform::circle({320, 240}, 160.0f, 4);
    platform::flood_fill({320, 240}, 14, 4);
    EXPECT_EQ(pixel(320, 240), 14);
    EXPECT_EQ(pixel(320, 81), 14);
    EXPECT_EQ(pixel(479, 240), 14);
    EXPECT_EQ(pixel(480, 240), 4);
    EXPECT_EQ(pixel(481, 240), 1);
    EXPECT_EQ(pixel(0, 0), 1);
    // The fill crosses other colours inside the border.
    platform::filled_box({300, 230}, {340, 250}, 2);
    platform::flood_fill({320, 240}, 9, 4);
    EXPECT_EQ(pixel(320, 240), 9);
    EXPECT_EQ(pixel(200, 240), 9);
    expect_rest_state();
}

TEST_F(DrawingServices, SaveAndRestoreBlockBringBackAllFourPlanes) {
    // An 8 x 2 block at an unaligned x, every pixel a different colour.
    for (int x = 0; x < 8; ++x) {
        machine().adapter.set_pixel(101 + x, 50, x);
        machine().adapter.set_pixel(101 + x, 51, 15 - x);
    }
    std::vector<std::int16_t> area(6);
    platform::save_block({101, 50}, {108, 51}, area);
    platform::filled_box({0, 0}, {639, 479}, 3);
    platform::restore_block({101, 50}, area);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(pixel(101 + x, 50), x);
        EXPECT_EQ(pixel(101 + x, 51), 15 - x);
    }
    EXPECT_EQ(pixel(100, 50), 3);
    EXPECT_EQ(pixel(109, 51), 3);
    EXPECT_EQ(pixel(101, 52), 3);
    expect_rest_state();
}

TEST_F(DrawingServices, BlocksThatDoNotFitAreFailures) {
    std::vector<std::int16_t> small(5);
    EXPECT_THROW(platform::save_block({0, 0}, {7, 1}, small), platform::Failure);
    std::vector<std::int16_t> area(6);
    EXPECT_THROW(platform::save_block({636, 0}, {643, 1}, area), platform::Failure);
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
