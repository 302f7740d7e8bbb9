// The frame as RGB: the whole of it, and the square the window's icon is cut from, which must
// be the same pixels as the square cut from the whole frame.
#include "platform/image/frame_pixels.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(FramePixels, TheFramesCentreSquareIsTheCentreSquareOfTheWholeFrame) {
    for (const auto mode : {platform::VideoMode::vga_640x480, platform::VideoMode::ega_640x350}) {
        platform::VgaAdapter adapter;
        adapter.set_mode(mode);
        adapter.palette().set_attribute(3, 0x3E);
        std::mt19937 noise(5);
        for (int i = 0; i < 4000; ++i)
            adapter.set_pixel(static_cast<int>(noise() % platform::screen_width),
                              static_cast<int>(noise() % adapter.height()),
                              static_cast<int>(noise() % platform::colour_count));
        const platform::RgbPicture whole{platform::screen_width, adapter.height(),
                                         platform::frame_rgb(adapter)};
        ASSERT_EQ(whole.rgb.size(), std::size_t{640} * adapter.height() * 3);
        const platform::RgbPicture square = platform::frame_centre_square(adapter);
        const platform::RgbPicture expected = platform::centre_square(whole);
        EXPECT_EQ(square.width, adapter.height());
        EXPECT_EQ(square.height, adapter.height());
        EXPECT_EQ(square.rgb, expected.rgb);
    }
}

}  // namespace
