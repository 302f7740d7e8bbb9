/*
 * Turns rectangles of the screen into text rows of hex colour digits and back, so that a test can
 * state a picture as strings. Reading, drawing and comparing all go through the adapter of the one
 * current machine. The whole-screen check first compares the given rectangles, then counts the
 * wrong pixels outside them.
 */
#include "tests/support/screen_bitmap.h"

#include <gtest/gtest.h>

#include "platform/machine.h"

namespace testing_support {
namespace {

constexpr const char* colour_digits = "0123456789abcdef";

int width_of(const Bitmap& bitmap) {
    // The first row stands for all, so rows must be equally long; a bitmap without rows has width
    // 0 and covers no pixel.
    return bitmap.rows.empty() ? 0 : static_cast<int>(bitmap.rows[0].size());
}

bool inside(const Bitmap& bitmap, int x, int y) {
    return x >= bitmap.at.x && x < bitmap.at.x + width_of(bitmap) && y >= bitmap.at.y &&
           y < bitmap.at.y + static_cast<int>(bitmap.rows.size());
}

}  // namespace

Bitmap screen_bitmap(platform::Point at, int width, int height) {
    Bitmap bitmap{at, {}};
    for (int y = at.y; y < at.y + height; ++y) {
        std::string row;
        // The pixel value indexes a string of sixteen digits, so it must lie in 0..15; 10 reads as
        // 'a'.
        for (int x = at.x; x < at.x + width; ++x)
            row += colour_digits[platform::machine().adapter.pixel(x, y)];
        bitmap.rows.push_back(row);
    }
    return bitmap;
}

void draw_bitmap(const Bitmap& bitmap) {
    for (std::size_t r = 0; r < bitmap.rows.size(); ++r)
        for (std::size_t c = 0; c < bitmap.rows[r].size(); ++c)
            platform::machine().adapter.set_pixel(
                bitmap.at.x + static_cast<int>(c), bitmap.at.y + static_cast<int>(r),
                std::stoi(bitmap.rows[r].substr(c, 1), nullptr, 16));
}

void expect_screen(const std::vector<Bitmap>& expected, int other_colour) {
    for (const Bitmap& bitmap : expected)
        EXPECT_EQ(
            screen_bitmap(bitmap.at, width_of(bitmap), static_cast<int>(bitmap.rows.size())).rows,
            bitmap.rows)
            << "at " << bitmap.at.x << "," << bitmap.at.y;
    const platform::VgaAdapter& adapter = platform::machine().adapter;
    // Counted rather than expected one by one, so a wrong background gives one failure, not
    // thousands.
    int others = 0;
    for (int y = 0; y < adapter.height(); ++y)
        for (int x = 0; x < platform::screen_width; ++x) {
            bool in_one = false;
            for (const Bitmap& bitmap : expected) in_one = in_one || inside(bitmap, x, y);
            if (!in_one && adapter.pixel(x, y) != other_colour) ++others;
        }
    EXPECT_EQ(others, 0) << "pixels changed outside the bitmaps";
}

}  // namespace testing_support
