#pragma once
// What a page of text in the 640 x 350 mode must look like, pixel by pixel: each row's bytes
// in the display's 8 x 14 glyphs, in the row's colour, on the background everywhere else.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/vga/palette.h"
#include "platform/vga/vga_adapter.h"

namespace testing_support {

// The screen colours of the standard palette that the text pages use.
inline constexpr platform::Rgb black_rgb{0x00, 0x00, 0x00};
inline constexpr platform::Rgb blue_rgb{0x00, 0x00, 0xAA};
inline constexpr platform::Rgb light_grey_rgb{0xAA, 0xAA, 0xAA};
inline constexpr platform::Rgb light_cyan_rgb{0x55, 0xFF, 0xFF};
inline constexpr platform::Rgb light_red_rgb{0xFF, 0x55, 0x55};

struct TextRow {
    std::string_view bytes;
    platform::Rgb colour;
};

// rows[0] is text row 1; rows past the list must be blank.
::testing::AssertionResult shows_text_page(const platform::VgaAdapter& adapter,
                                           const std::vector<TextRow>& rows,
                                           platform::Rgb background);

// The help screen's 23 lines and its prompt, each in its colour.
std::vector<TextRow> help_page_rows();

// How many pixels of text row `row` (1..25) have this screen colour.
int pixels_of_colour_in_row(const platform::VgaAdapter& adapter, int row, platform::Rgb colour);

}  // namespace testing_support
