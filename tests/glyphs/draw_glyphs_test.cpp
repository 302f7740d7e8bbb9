#include "glyphs/draw_glyphs.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/services.h"
#include "tests/support/font_fixture.h"
#include "tests/support/fresh_state.h"
#include "tests/support/screen_bitmap.h"

namespace {

using platform::machine;
using platform::Point;
using testing_support::Bitmap;
using testing_support::expect_screen;

constexpr int light_cyan = platform::colour::light_cyan;
constexpr int blue = platform::colour::blue;
constexpr int untouched = 5;
constexpr std::size_t record_bytes = 16;
constexpr std::size_t table_bytes = 256 * record_bytes;

// Eight rows of eight pixels, '#' for the glyph's own.
using Glyph = std::array<const char*, 8>;

constexpr Glyph letter_a = {"..##....", ".#..#...", "#....#..", "#....#..",
                            "######..", "#....#..", "#....#..", "........"};
constexpr Glyph letter_b = {"#####...", "#....#..", "#....#..", "#####...",
                            "#....#..", "#....#..", "#####...", "........"};
constexpr Glyph frame = {"########", "#......#", "#......#", "#......#",
                         "#......#", "#......#", "#......#", "########"};
constexpr Glyph diagonal = {"#.......", ".#......", "..#.....", "...#....",
                            "....#...", ".....#..", "......#.", ".......#"};
constexpr Glyph blank = {"........", "........", "........", "........",
                         "........", "........", "........", "........"};

// A font table with these glyphs in the first eight bytes of their records and every other
// byte 0.
state::FontTable font_of(const std::vector<std::pair<unsigned char, Glyph>>& glyphs) {
    state::FontTable font{std::vector<std::uint8_t>(table_bytes, 0)};
    for (const auto& [code, glyph] : glyphs)
        for (std::size_t r = 0; r < glyph.size(); ++r) {
            std::uint8_t row = 0;
            for (int x = 0; x < 8; ++x) row |= glyph[r][x] == '#' ? 0x80 >> x : 0;
            font.bytes[record_bytes * code + r] = row;
        }
    return font;
}

// The cell with its top-left pixel at `at` as the glyph shows in these colours.
Bitmap cell(Point at, const Glyph& glyph, int foreground, int background) {
    const char* const digits = "0123456789abcdef";
    Bitmap bitmap{at, {}};
    for (const char* row : glyph) {
        std::string pixels(row);
        for (char& pixel : pixels) pixel = digits[pixel == '#' ? foreground : background];
        bitmap.rows.push_back(pixels);
    }
    return bitmap;
}

class DrawGlyphs : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::start_test_machine_and_state(host);
        platform::set_mode(platform::VideoMode::vga_640x480);
        platform::filled_box({0, 0}, {639, 479}, untouched);
    }

    testing_support::TestHost host;
    const state::FontTable font =
        font_of({{0, frame}, {'A', letter_a}, {'B', letter_b}, {255, diagonal}});
};

// The first record, one between and the last: each code draws its own glyph, leftmost pixel
// in the high bit, in the cell at pixel row 8 and byte column 3, and nothing else changes.
TEST_F(DrawGlyphs, EachCodeDrawsItsOwnGlyphInItsCellAndNothingElse) {
    const std::pair<unsigned char, Glyph> cases[] = {{0, frame}, {'A', letter_a}, {255, diagonal}};
    for (const auto& [code, glyph] : cases) {
        SCOPED_TRACE(int(code));
        platform::filled_box({0, 0}, {639, 479}, untouched);
        glyphs::draw_glyphs(std::string(1, static_cast<char>(code)), font, light_cyan, blue, 8, 3);
        expect_screen({cell({24, 8}, glyph, light_cyan, blue)}, untouched);
    }
}

TEST_F(DrawGlyphs, EveryColourPairPaintsGlyphPixelsInTheForegroundAndAllOthersInTheBackground) {
    // The same cell again and again: each drawing must replace the whole cell. Foreground equal
    // to background and 0 on 15 are among the pairs.
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 16; ++bg) {
            glyphs::draw_glyphs("A", font, static_cast<std::int16_t>(fg),
                                static_cast<std::int16_t>(bg), 16, 10);
            ASSERT_EQ(testing_support::screen_bitmap({80, 16}, 8, 8).rows,
                      cell({80, 16}, letter_a, fg, bg).rows)
                << "fg " << fg << " bg " << bg;
        }
}

TEST_F(DrawGlyphs, TheCornerCellsOfTheScreenTakeTheirOwnPixels) {
    struct Case {
        std::int16_t pixel_row;
        std::int16_t byte_column;
        Point at;
    };
    const Case cases[] = {
        {0, 0, {0, 0}},         // row 1, column 1
        {472, 79, {632, 472}},  // row 60, column 80
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixel_row);
        platform::filled_box({0, 0}, {639, 479}, untouched);
        glyphs::draw_glyphs("B", font, light_cyan, blue, c.pixel_row, c.byte_column);
        expect_screen({cell(c.at, letter_b, light_cyan, blue)}, untouched);
    }
}

TEST_F(DrawGlyphs, TextPastByteColumn79ContinuesAtColumnZeroEightScanLinesDown) {
    glyphs::draw_glyphs("AB", font, light_cyan, blue, 0, 79);
    expect_screen(
        {cell({632, 0}, letter_a, light_cyan, blue), cell({0, 8}, letter_b, light_cyan, blue)},
        untouched);
}

TEST_F(DrawGlyphs, RegistersLeftBehindByOtherCodeChangeNothingAndAllPlanesAreEnabledAfter) {
    for (const std::string text : {"", "A", "BAB"}) {
        SCOPED_TRACE('"' + text + '"');
        auto& adapter = machine().adapter;
        platform::filled_box({0, 0}, {639, 479}, untouched);
        // Leave other settings behind, as another piece of code might: two planes, half the
        // bits, and other registers selected.
        adapter.out(platform::graphics_index_port, platform::bit_mask_index);
        adapter.out(platform::graphics_data_port, 0x0F);
        adapter.out(platform::sequencer_index_port, platform::map_mask_index);
        adapter.out(platform::sequencer_data_port, 0x03);
        adapter.out(platform::sequencer_index_port, 0);
        adapter.out(platform::graphics_index_port, 5);

        glyphs::draw_glyphs(text, font, light_cyan, blue, 40, 2);
        std::vector<Bitmap> expected;
        for (std::size_t i = 0; i < text.size(); ++i)
            expected.push_back(cell({8 * (2 + static_cast<int>(i)), 40},
                                    text[i] == 'A' ? letter_a : letter_b, light_cyan, blue));
        expect_screen(expected, untouched);

        // The next byte written through the window lands whole in all four planes: white
        // where its bits are set, black elsewhere.
        adapter.write(0, 0x81);
        EXPECT_EQ(testing_support::screen_bitmap({0, 0}, 8, 1).rows,
                  std::vector<std::string>{"f000000f"});
    }
}

TEST_F(DrawGlyphs, RecordBytes8To15AndRecords0To31NeverReachTheScreen) {
    auto draw_every_cell_code = [](const state::FontTable& table) {
        platform::filled_box({0, 0}, {639, 479}, 0);
        for (int code = 32; code <= 255; ++code) {
            const int cell_number = code - 32;
            glyphs::draw_glyphs(std::string(1, static_cast<char>(code)), table, light_cyan, blue,
                                static_cast<std::int16_t>(8 * (cell_number / 80)),
                                static_cast<std::int16_t>(cell_number % 80));
        }
        return testing_support::screen_bitmap({0, 0}, 640, 24).rows;
    };
    const state::FontTable patterned{testing_support::patterned_font()};
    state::FontTable changed = patterned;
    for (std::size_t i = 0; i < changed.bytes.size(); ++i)
        if (i % record_bytes >= 8 || i < 32 * record_bytes)
            changed.bytes[i] = static_cast<std::uint8_t>(~i);
    EXPECT_EQ(draw_every_cell_code(changed), draw_every_cell_code(patterned));

    // A change in a drawn row does show, so the comparison above can tell.
    changed.bytes[record_bytes * 'A' + 7] ^= 0x01;
    EXPECT_NE(draw_every_cell_code(changed), draw_every_cell_code(patterned));
}

TEST_F(DrawGlyphs, RowsBeyondTheEndOfAShortTableDrawAsNoPixels) {
    // The table ends after row 2 of A.
    state::FontTable short_table = font;
    short_table.bytes.resize(record_bytes * 'A' + 3);
    Glyph a_cut_short = blank;
    for (int r = 0; r < 3; ++r) a_cut_short[r] = letter_a[r];
    glyphs::draw_glyphs("AB", short_table, light_cyan, blue, 0, 0);
    expect_screen(
        {cell({0, 0}, a_cut_short, light_cyan, blue), cell({8, 0}, blank, light_cyan, blue)},
        untouched);
}

}  // namespace
