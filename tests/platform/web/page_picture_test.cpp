#include "platform/web/page_picture.h"

#include <gtest/gtest.h>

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

TEST_F(PagePictureTest, AModeIsPaintedWholeAndThenOnlyTheGroupsThatChanged) {
    PagePicture fresh;
    EXPECT_EQ(fresh.update(adapter), (Areas{{0, 480, 0, 80}}));
    EXPECT_EQ(fresh.update(adapter), Areas{});
    adapter.set_pixel(10, 7, 14);
    adapter.set_pixel(600, 8, 1);
    adapter.set_pixel(3, 300, 15);
    EXPECT_EQ(picture.update(adapter), (Areas{{7, 2, 1, 75}, {300, 1, 0, 1}}));
    EXPECT_EQ(picture.update(adapter), Areas{});
    // A write of the same bytes marks the line but changes no pixel.
    adapter.set_pixel(10, 7, 14);
    EXPECT_EQ(picture.update(adapter), Areas{});
    adapter.set_mode(VideoMode::ega_640x350);
    EXPECT_EQ(picture.update(adapter), (Areas{{0, 350, 0, 80}}));
    EXPECT_EQ(picture.height(), 350);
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

}  // namespace
}  // namespace platform::web
