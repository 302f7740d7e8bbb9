/*
 * Compares the adapter's rendered frame with the picture that a list of text rows should give,
 * working out each expected pixel from the display font. The frame is read as packed RGB bytes,
 * row by row from the top left. At 14 lines to a glyph the 350-line page holds 25 text rows of 80
 * columns.
 */
#include "tests/help/text_page.h"

#include <cstdio>
#include <string>

#include "help/help_screen.h"
#include "platform/image/frame_pixels.h"
#include "platform/vga/display_font.h"

namespace testing_support {
namespace {

constexpr int page_height = 350;
constexpr int glyph_width = 8;
constexpr int text_columns = 80;

platform::Rgb pixel_rgb(const std::vector<std::uint8_t>& rgb, int x, int y) {
    // Three bytes to a pixel: with a width of 640, pixel (2, 1) starts at (640 + 2) * 3 = 1926.
    const std::size_t at = (static_cast<std::size_t>(y) * platform::screen_width + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

std::string rgb_text(platform::Rgb c) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

bool glyph_bit(std::string_view bytes, int x, int y) {
    const std::size_t column = static_cast<std::size_t>(x / glyph_width);
    if (column >= bytes.size()) return false;
    // Accented letters have codes above 127, which a signed char would turn into negative indexes.
    const auto code = static_cast<unsigned char>(bytes[column]);
    const std::uint8_t line = platform::display_font_8x14[code][y % platform::display_glyph_height];
    // The top bit is the leftmost pixel: x = 10 falls in column 1 at offset 2 and reads bit 5.
    return (line >> (7 - x % glyph_width)) & 1;
}

}  // namespace

::testing::AssertionResult shows_text_page(const platform::VgaAdapter& adapter,
                                           const std::vector<TextRow>& rows,
                                           platform::Rgb background) {
    if (adapter.height() != page_height)
        return ::testing::AssertionFailure() << "screen height " << adapter.height();
    // Bytes past column 80 would never be compared below, so a row that long is refused instead of
    // passing unnoticed.
    for (const TextRow& row : rows)
        if (row.bytes.size() > text_columns)
            return ::testing::AssertionFailure() << "a row is wider than the screen";
    const std::vector<std::uint8_t> rgb = platform::frame_rgb(adapter);
    for (int y = 0; y < page_height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y / platform::display_glyph_height);
        for (int x = 0; x < platform::screen_width; ++x) {
            // The row test comes first, so rows past the list are never indexed and are expected
            // as plain background.
            const bool set = row < rows.size() && glyph_bit(rows[row].bytes, x, y);
            const platform::Rgb expected = set ? rows[row].colour : background;
            const platform::Rgb got = pixel_rgb(rgb, x, y);
            if (got != expected)
                return ::testing::AssertionFailure()
                       << "text row " << row + 1 << ", column " << x / glyph_width + 1
                       << ", pixel (" << x << ", " << y << "): " << rgb_text(got) << " where "
                       << rgb_text(expected) << " belongs";
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<TextRow> help_page_rows() {
    // Makes 24 rows, leaving row 25 out so that shows_text_page expects it blank.
    std::vector<TextRow> rows{{help::help_lines.front(), light_cyan_rgb}};
    for (std::size_t i = 1; i < help::help_lines.size(); ++i)
        rows.push_back({help::help_lines[i], light_grey_rgb});
    rows.push_back({help::help_prompt, light_red_rgb});
    return rows;
}

int pixels_of_colour_in_row(const platform::VgaAdapter& adapter, int row, platform::Rgb colour) {
    const std::vector<std::uint8_t> rgb = platform::frame_rgb(adapter);
    int count = 0;
    for (int y = (row - 1) * platform::display_glyph_height;
         y < row * platform::display_glyph_height && y < adapter.height(); ++y)
        for (int x = 0; x < platform::screen_width; ++x) count += pixel_rgb(rgb, x, y) == colour;
    return count;
}

}  // namespace testing_support
