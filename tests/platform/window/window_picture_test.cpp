/*
 * Paints an adapter's frame onto window surfaces of several sizes and compares them with the same
 * picture worked out pixel by pixel. expected_window makes that reference, expect_shows holds the
 * surface against it, and the rectangles returned by paint tell how much was repainted. The
 * fixture keeps one adapter and one picture for a whole test, so what a paint reports depends on
 * the paints and writes before it. The tests therefore paint once to settle the picture and then
 * make the change they are about.
 */
#include "platform/window/window_picture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/image/frame_pixels.h"
#include "platform/window/picture_scaler.h"
#include "tests/support/plane_bytes.h"

namespace platform::window {
namespace {

using Rects = std::vector<PixelRect>;

constexpr std::uint32_t black = 0xFF000000u;
constexpr std::uint32_t blue = 0xFF0000AAu;
constexpr std::uint32_t padding = 0x0BADF00Du;  // past the surface's width, never painted

// A window surface whose rows may be longer than its width, as SDL's are.
struct Surface {
    // Starts with padding everywhere, inside the width too. Its top byte is not 0xFF as in each
    // expected pixel, so a pixel that paint missed cannot match.
    Surface(int w, int h, int pitch) : width(w), height(h), pitch_px(pitch) {
        words.assign(static_cast<std::size_t>(pitch) * h, padding);
    }
    SurfacePixels pixels() { return {words.data(), width, height, pitch_px}; }
    std::uint32_t at(int x, int y) const { return words[std::size_t(pitch_px) * y + x]; }
    int width, height, pitch_px;
    std::vector<std::uint32_t> words;
};

// Blends each colour channel on its own and drops the fraction: weight 0 gives a, blend_one gives
// b, and halfway between 0x00 and 0xAA gives 0x55. Starting from black keeps the top byte at 0xFF.
std::uint32_t mixed(std::uint32_t a, std::uint32_t b, int weight) {
    std::uint32_t out = black;
    for (const int shift : {0, 8, 16}) {
        const std::uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * (blend_one - weight) + cb * weight) / blend_one) << shift;
    }
    return out;
}

// What the surface should show, made the plain way: each line through the palette by the
// platform's own conversion, each window pixel from its samples one channel at a time,
// black around the letterbox.
std::vector<std::uint32_t> expected_window(const VgaAdapter& adapter, int width, int height) {
    const int lines = adapter.height();
    std::vector<std::uint32_t> picture(std::size_t{screen_width} * lines);
    const auto colours = argb_palette(adapter.palette());
    for (int y = 0; y < lines; ++y)
        convert_line_argb(adapter, y, colours, &picture[std::size_t{screen_width} * y]);
    const PixelRect area = letterbox(width, height);
    const auto columns = axis_samples(screen_width, area.width);
    const auto rows = axis_samples(lines, area.height);
    std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * height, black);
    const auto source = [&](int x, int y) { return picture[std::size_t{screen_width} * y + x]; };
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const AxisSample& c = columns[x];
            const AxisSample& r = rows[y];
            // Across first, then down. Each blend rounds down, so the other order could give
            // slightly different values and break the exact comparison.
            const std::uint32_t above =
                mixed(source(c.first, r.first), source(c.second, r.first), c.weight);
            const std::uint32_t below =
                mixed(source(c.first, r.second), source(c.second, r.second), c.weight);
            window[std::size_t(area.y + y) * width + area.x + x] = mixed(above, below, r.weight);
        }
    return window;
}

void expect_shows(const Surface& surface, const VgaAdapter& adapter) {
    const auto expected = expected_window(adapter, surface.width, surface.height);
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x)
            ASSERT_EQ(surface.at(x, y), expected[std::size_t(surface.width) * y + x])
                << x << "," << y << " of " << surface.width << "x" << surface.height;
        // The rest of the row must still hold its padding, which shows that paint kept to the
        // width where the pitch is longer.
        for (int x = surface.width; x < surface.pitch_px; ++x)
            ASSERT_EQ(surface.at(x, y), padding) << x << "," << y;
    }
}

void fill_with_noise(VgaAdapter& adapter, unsigned seed) {
    std::mt19937 noise(seed);
    for (int p = 0; p < plane_count; ++p)
        for (std::uint16_t offset = 0; offset < 80 * 480; ++offset)
            testing_support::store_plane_byte(adapter, p, offset,
                                              static_cast<std::uint8_t>(noise()));
}

class WindowPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        adapter.set_mode(VideoMode::vga_640x480);
        fill_with_noise(adapter, 3);
    }
    const Rects& paint(Surface& surface, Repaint repaint = Repaint::changes) {
        return picture.paint(adapter, surface.pixels(), repaint);
    }
    VgaAdapter adapter;
    WindowPicture picture;
};

// Unscaled, letterboxed at scale 1, scaled twice, and scaled with blended seams; an odd
// palette entry so that the palette is seen to be applied.
TEST_F(WindowPictureTest, ANewSurfaceIsPaintedWholeAndThenOnlyWhereTheFrameChanged) {
    adapter.palette().set_attribute(3, 0x3E);
    // Pixel 100,50 lies in the 8-pixel cell at 96,48. At 1000x600 the picture is 800x600 with 100
    // black columns on its left and a scale of 1.25, so the cell shows at 100 + 96 * 1.25 = 220
    // and 48 * 1.25 = 60, 10 pixels a side.
    const struct {
        int width, height, pitch;
        PixelRect changed_cell;  // where a change at pixel 100,50 shows
    } cases[] = {
        {640, 480, 640, {96, 48, 8, 8}},      {640, 480, 704, {96, 48, 8, 8}},
        {800, 480, 800, {176, 48, 8, 8}},     {1280, 960, 1290, {192, 96, 16, 16}},
        {1000, 600, 1000, {220, 60, 10, 10}}, {900, 600, 900, {170, 60, 10, 10}},
    };
    for (const auto& c : cases) {
        // The first two cases differ in pitch alone, and the second surface must still be painted
        // whole although only changes are asked for.
        Surface surface(c.width, c.height, c.pitch);
        EXPECT_EQ(paint(surface), (Rects{{0, 0, c.width, c.height}})) << c.width;
        expect_shows(surface, adapter);
        EXPECT_FALSE(picture.changed(adapter));
        EXPECT_EQ(paint(surface), Rects{}) << c.width;

        adapter.set_pixel(100, 50, 14);
        EXPECT_TRUE(picture.changed(adapter));
        EXPECT_EQ(paint(surface), Rects{c.changed_cell}) << c.width;
        expect_shows(surface, adapter);
        EXPECT_FALSE(adapter.memory().any_dirty());
        // Another colour, so that writing 14 in the next round is a real change; the paint after
        // it leaves no mark over for the next surface.
        adapter.set_pixel(100, 50, 1);
        paint(surface);
    }
}

// Written cells of one row of cells make one area a run; nothing written, nothing painted.
TEST_F(WindowPictureTest, WrittenCellsAreGatheredInRunsAndNothingElseIsPainted) {
    Surface surface(640, 480, 640);
    paint(surface);
    EXPECT_EQ(paint(surface), Rects{});
    testing_support::store_plane_byte(adapter, 0, 80 * 10 + 3,
                                      adapter.memory().byte(0, 80 * 10 + 3));
    EXPECT_EQ(paint(surface), (Rects{{24, 8, 8, 8}}));
    adapter.set_pixel(8, 0, 5);
    adapter.set_pixel(23, 7, 5);
    adapter.set_pixel(40, 8, 5);
    adapter.set_pixel(639, 479, 5);
    EXPECT_EQ(paint(surface), (Rects{{8, 0, 16, 8}, {40, 8, 8, 8}, {632, 472, 8, 8}}));
    expect_shows(surface, adapter);
    // Far apart on one scan line: two small areas, not the span between them; a run across
    // groups 63 and 64 stays one.
    adapter.set_pixel(8, 100, 5);
    adapter.set_pixel(600, 100, 5);
    adapter.set_pixel(504, 200, 5);
    adapter.set_pixel(519, 203, 5);
    EXPECT_EQ(paint(surface), (Rects{{8, 96, 8, 8}, {600, 96, 8, 8}, {504, 200, 16, 8}}));
    expect_shows(surface, adapter);
}

// Many scattered changes taken in by lines, again and again, at scale 1 and 2.
TEST_F(WindowPictureTest, ScatteredChangesKeepTheSurfaceEqualToTheFrame) {
    std::mt19937 noise(11);
    for (const int scale : {1, 2}) {
        Surface surface(640 * scale, 480 * scale, 640 * scale);
        paint(surface);
        // Random writes may hit any cell, so only the surface is compared: an area left out would
        // keep its old pixels and fail.
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 300; ++i)
                testing_support::store_plane_byte(adapter, static_cast<int>(noise() % plane_count),
                                                  static_cast<std::uint16_t>(noise() % (80 * 480)),
                                                  static_cast<std::uint8_t>(noise()));
            paint(surface);
            expect_shows(surface, adapter);
        }
    }
}

TEST_F(WindowPictureTest, APaletteChangeOrALostSurfaceRepaintsAll) {
    Surface surface(1280, 960, 1280);
    paint(surface);
    adapter.palette().set_attribute(0, 1);  // colour 0 shows blue
    EXPECT_TRUE(picture.changed(adapter));
    EXPECT_EQ(paint(surface), (Rects{{0, 0, 1280, 960}}));
    expect_shows(surface, adapter);
    // The surface loses its pixels without any change in the adapter, which only the caller can
    // know; hence Repaint::everything.
    std::fill(surface.words.begin(), surface.words.end(), 0u);
    EXPECT_EQ(paint(surface, Repaint::everything), (Rects{{0, 0, 1280, 960}}));
    expect_shows(surface, adapter);
}

// The 350-line mode is stretched to the same 4:3 picture; its last cells are cut short.
TEST_F(WindowPictureTest, AModeOfAnotherHeightRepaintsTheWholeSurface) {
    Surface surface(640, 480, 640);
    paint(surface);
    adapter.set_mode(VideoMode::ega_640x350);
    fill_with_noise(adapter, 5);
    EXPECT_EQ(paint(surface), (Rects{{0, 0, 640, 480}}));
    expect_shows(surface, adapter);
    // Flipping a bit makes sure that the pixel changes whatever the noise put there. Eight of 350
    // lines stretch to 8 * 480 / 350 = 10.97 window lines, so the area is 11 high.
    adapter.set_pixel(0, 0, adapter.pixel(0, 0) ^ 1);
    EXPECT_EQ(paint(surface), (Rects{{0, 0, 8, 11}}));
    adapter.set_pixel(639, 349, adapter.pixel(639, 349) ^ 1);
    const Rects& painted = paint(surface);
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].y + painted[0].height, 480);
    expect_shows(surface, adapter);
}

TEST_F(WindowPictureTest, NoModeShowsBlack) {
    // Objects of its own, since SetUp has already given the fixture's adapter a mode.
    VgaAdapter unset;
    WindowPicture fresh;
    Surface surface(640, 480, 640);
    EXPECT_EQ(fresh.paint(unset, surface.pixels(), Repaint::changes), (Rects{{0, 0, 640, 480}}));
    EXPECT_EQ(surface.at(0, 0), black);
    EXPECT_EQ(surface.at(639, 479), black);
    unset.set_mode(VideoMode::vga_640x480);
    // Nothing has been drawn and the memory reads as colour 0, so pointing that entry at blue
    // turns the picture blue.
    unset.palette().set_attribute(0, 1);
    fresh.paint(unset, surface.pixels(), Repaint::changes);
    EXPECT_EQ(surface.at(320, 240), blue);
}

}  // namespace
}  // namespace platform::window
