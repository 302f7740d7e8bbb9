/*
 * Checks that SurfacePainter brings a window surface up to date and reports just the rectangles it
 * painted. Each test paints an adapter's frame into a Surface, then compares it with
 * expected_window, which builds the same window from scratch. The adapter, picture and painter
 * live in the fixture because the painter's result depends on earlier calls: a first paint covers
 * everything, later ones only what changed.
 */
#include "platform/sdl/surface_painter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/image/frame_pixels.h"
#include "platform/sdl/scaling_geometry.h"
#include "tests/support/plane_bytes.h"

namespace platform::sdl {
namespace {

using Rects = std::vector<PixelRect>;

constexpr std::uint32_t black = 0xFF000000u;
// Its top byte is not 0xFF, so it can't be mistaken for an opaque pixel.
constexpr std::uint32_t padding = 0x0BADF00Du;  // past the surface's width, never painted

// A window surface whose rows may be longer than its width, as SDL's are.
struct Surface {
    // Every word starts as padding, including the visible ones, so a pixel the painter forgets
    // shows as well as one it should have left alone.
    Surface(int w, int h, int pitch) : width(w), height(h), pitch_px(pitch) {
        words.assign(static_cast<std::size_t>(pitch) * h, padding);
    }
    // Hands out a pointer into words, so the Surface must outlive its use and words must not be
    // resized.
    SurfacePixels pixels() { return {words.data(), width, height, pitch_px}; }
    std::uint32_t at(int x, int y) const { return words[std::size_t(pitch_px) * y + x]; }
    int width, height, pitch_px;
    std::vector<std::uint32_t> words;
};

// What the surface should show, made the plain way: each line through the palette, scaled
// into the letterbox, black around it.
std::vector<std::uint32_t> expected_window(const VgaAdapter& adapter, int width, int height) {
    const int lines = adapter.height();
    std::vector<std::uint32_t> picture(std::size_t{screen_width} * lines);
    const auto colours = argb_palette(adapter.palette());
    for (int y = 0; y < lines; ++y)
        convert_line_argb(adapter, y, colours, &picture[std::size_t{screen_width} * y]);
    const PixelRect area = letterbox(width, height);
    PictureScaler scaler;
    scaler.configure(screen_width, lines, area.width, area.height);
    std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * height, black);
    // Starts at the letterbox's top left corner but steps by the full window width, so the rows
    // land inside the black border.
    scaler.draw(picture.data(), {0, 0, area.width, area.height},
                window.data() + std::size_t(area.y) * width + area.x, width);
    return window;
}

// Compares the visible part with the reference, then checks that the words beyond the width in
// each row are untouched.
void expect_shows(const Surface& surface, const VgaAdapter& adapter) {
    const auto expected = expected_window(adapter, surface.width, surface.height);
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x)
            ASSERT_EQ(surface.at(x, y), expected[std::size_t(surface.width) * y + x])
                << x << "," << y << " of " << surface.width << "x" << surface.height;
        for (int x = surface.width; x < surface.pitch_px; ++x)
            ASSERT_EQ(surface.at(x, y), padding) << x << "," << y;
    }
}

class SurfacePainterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        adapter.set_mode(VideoMode::vga_640x480);
        // Noise in every plane over all 480 lines of 80 bytes, so a block painted in the wrong
        // place is unlikely to match.
        std::mt19937 noise(3);
        for (int p = 0; p < plane_count; ++p)
            for (std::uint16_t offset = 0; offset < 80 * 480; ++offset)
                testing_support::store_plane_byte(adapter, p, offset,
                                                  static_cast<std::uint8_t>(noise()));
    }
    const Rects& paint(Surface& surface, bool everything = false) {
        return painter.paint(picture, adapter, surface.pixels(), everything);
    }
    VgaAdapter adapter;
    FramePicture picture;
    SurfacePainter painter;
};

// Unscaled, letterboxed at scale 1, scaled twice, and scaled with blended seams.
TEST_F(SurfacePainterTest, ANewSurfaceIsPaintedWholeAndThenOnlyWhereTheFrameChanged) {
    // Pixel 100,50 lies in the 8x8 cell at 96,48. At 800x480 the 80 pixel margin moves it to 176.
    // At 1000x600 the picture is 800x600 with a margin of 100 and a scale of 1.25, so x is 100 +
    // 96 * 1.25 = 220, y is 60 and the size 10.
    const struct {
        int width, height, pitch;
        PixelRect changed_cell;  // where a change at pixel 100,50 shows
    } cases[] = {
        {640, 480, 640, {96, 48, 8, 8}},      {640, 480, 704, {96, 48, 8, 8}},
        {800, 480, 800, {176, 48, 8, 8}},     {1280, 960, 1290, {192, 96, 16, 16}},
        {1000, 600, 1000, {220, 60, 10, 10}},
    };
    for (const auto& c : cases) {
        Surface surface(c.width, c.height, c.pitch);
        EXPECT_EQ(paint(surface), (Rects{{0, 0, c.width, c.height}})) << c.width;
        expect_shows(surface, adapter);
        // Nothing changed since the last paint, so no rectangle may be reported.
        EXPECT_EQ(paint(surface), Rects{}) << c.width;

        adapter.set_pixel(100, 50, 14);
        EXPECT_EQ(paint(surface), Rects{c.changed_cell}) << c.width;
        expect_shows(surface, adapter);
        // Puts another colour back and paints it, so that setting 14 in the next case is a change
        // again.
        adapter.set_pixel(100, 50, 1);
        paint(surface);
    }
}

TEST_F(SurfacePainterTest, UnscaledThePictureIsMadeInTheSurfaceItself) {
    Surface surface(800, 480, 800);
    paint(surface);
    // The 640 wide picture is centred in 800, so it starts 80 words into the first row and uses
    // the surface's own pitch.
    EXPECT_EQ(picture.pixels(), surface.words.data() + 80);
    EXPECT_EQ(picture.pitch_px(), 800);
    Surface scaled(1280, 960, 1280);
    paint(scaled);
    // Once scaling is needed the picture moves to a buffer as wide as the screen.
    EXPECT_EQ(picture.pitch_px(), screen_width);
    expect_shows(scaled, adapter);
}

TEST_F(SurfacePainterTest, ALostSurfaceIsPaintedAgainWhole) {
    for (const int width : {640, 1280}) {
        Surface surface(width, width * 3 / 4, width);
        paint(surface);
        // Wipes the surface behind the painter's back. The frame itself is unchanged, so only the
        // everything flag makes it paint again.
        std::fill(surface.words.begin(), surface.words.end(), 0u);
        EXPECT_EQ(paint(surface, true), (Rects{{0, 0, width, width * 3 / 4}}));
        expect_shows(surface, adapter);
    }
}

// The 350-line mode is stretched to the same 4:3 picture, so never made in the surface.
TEST_F(SurfacePainterTest, AModeOfAnotherHeightRepaintsTheWholeSurface) {
    Surface surface(640, 480, 640);
    paint(surface);
    adapter.set_mode(VideoMode::ega_640x350);
    adapter.set_pixel(639, 349, 14);
    EXPECT_EQ(paint(surface), (Rects{{0, 0, 640, 480}}));
    expect_shows(surface, adapter);
    adapter.set_pixel(0, 0, 14);
    // The cell is 8 lines high, and 8 * 480 / 350 = 10.97 rows, which rounds out to 11. The width
    // is not scaled and stays 8.
    EXPECT_EQ(paint(surface), (Rects{{0, 0, 8, 11}}));
    expect_shows(surface, adapter);
}

}  // namespace
}  // namespace platform::sdl
