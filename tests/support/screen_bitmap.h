#pragma once
// Small pictures of the screen for judging every pixel: a rectangle as rows of colour digits
// 0..f, read from the screen, drawn onto it, or compared with it.
#include <string>
#include <vector>

#include "platform/services.h"

namespace testing_support {

struct Bitmap {
    platform::Point at;  // the top-left pixel
    std::vector<std::string> rows;
};

Bitmap screen_bitmap(platform::Point at, int width, int height);
void draw_bitmap(const Bitmap& bitmap);

// The screen holds exactly the bitmaps and the other colour everywhere else, every pixel
// compared.
void expect_screen(const std::vector<Bitmap>& expected, int other_colour = 0);

}  // namespace testing_support
