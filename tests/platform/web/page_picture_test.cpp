#include "platform/web/page_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace platform::web {
namespace {

using Areas = std::vector<ChangedArea>;

std::array<std::uint8_t, rgba_bytes> pixel(const PagePicture& picture, int x, int y) {
    const std::uint8_t* at = picture.rgba() + (std::size_t{screen_width} * y + x) * rgba_bytes;
    return {at[0], at[1], at[2], at[3]};
}

class PagePictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        adapter.set_mode(VideoMode::vga_640x480);
        picture.update(adapter);
    }
    VgaAdapter adapter;
    PagePicture picture;
};

TEST_F(PagePictureTest, AModeIsPaintedWholeAndThenOnlyTheCellsThatChanged) {
    PagePicture fresh;
    EXPECT_EQ(fresh.update(adapter), (Areas{{0, 480, 0, 80}}));
    EXPECT_EQ(fresh.update(adapter), Areas{});
    // Far apart on one row of cells, two areas; neighbours, one; a row of cells is 8 lines.
    adapter.set_pixel(10, 7, 14);
    adapter.set_pixel(600, 2, 1);
    adapter.set_pixel(17, 3, 5);
    adapter.set_pixel(3, 300, 15);
    EXPECT_EQ(picture.update(adapter), (Areas{{0, 8, 1, 2}, {0, 8, 75, 1}, {296, 8, 0, 1}}));
    EXPECT_EQ(picture.update(adapter), Areas{});
    // A write of the same bytes marks the line but changes no pixel.
    adapter.set_pixel(10, 7, 14);
    EXPECT_EQ(picture.update(adapter), Areas{});
    adapter.set_mode(VideoMode::ega_640x350);
    EXPECT_EQ(picture.update(adapter), (Areas{{0, 350, 0, 80}}));
    EXPECT_EQ(picture.height(), 350);
    // The last row of cells ends with the mode's last line.
    adapter.set_pixel(639, 349, 2);
    EXPECT_EQ(picture.update(adapter), (Areas{{344, 6, 79, 1}}));
}

TEST_F(PagePictureTest, PixelsAreRgbaThroughThePaletteAndRepaintedWhenItChanges) {
    adapter.set_pixel(10, 7, 14);
    picture.update(adapter);
    const auto yellow = std::array<std::uint8_t, 4>{0xFF, 0xFF, 0x55, 0xFF};
    EXPECT_EQ(pixel(picture, 10, 7), yellow);
    EXPECT_EQ(pixel(picture, 11, 7), (std::array<std::uint8_t, 4>{0, 0, 0, 0xFF}));
    adapter.palette().set_attribute(0, 1);  // colour 0 shown as blue
    EXPECT_EQ(picture.update(adapter), (Areas{{0, 480, 0, 80}}));
    EXPECT_EQ(pixel(picture, 11, 7), (std::array<std::uint8_t, 4>{0, 0, 0xAA, 0xFF}));
    EXPECT_EQ(pixel(picture, 10, 7), yellow);
}

// Whatever was drawn between updates, the picture kept up by changes is the one a fresh
// picture converts whole.
TEST_F(PagePictureTest, ChangesKeepThePictureEqualToAWholeConversion) {
    std::uint32_t seed = 12345;
    const auto next = [&](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % below);
    };
    for (int round = 0; round < 20; ++round) {
        for (int dot = 0; dot < 50; ++dot) adapter.set_pixel(next(640), next(480), next(16));
        picture.update(adapter);
    }
    PagePicture whole;
    whole.update(adapter);
    const std::size_t bytes = std::size_t{screen_width} * 480 * rgba_bytes;
    EXPECT_TRUE(std::equal(picture.rgba(), picture.rgba() + bytes, whole.rgba()));
}

}  // namespace
}  // namespace platform::web
