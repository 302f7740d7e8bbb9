#include "glyphs/draw_glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/services.h"
#include "tests/support/font_fixture.h"
#include "tests/support/plane_bytes.h"
#include "tests/support/test_host.h"

namespace {

using platform::machine;

constexpr std::int16_t light_cyan = 11;
constexpr std::int16_t blue = 1;
constexpr int line_bytes = 80;
constexpr int last_plane_byte = line_bytes * 480 - 1;
constexpr std::uint8_t untouched = 0x5A;

using Planes = std::vector<std::vector<std::uint8_t>>;  // [plane][offset]

class DrawGlyphs : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::start_test_machine(host);
        platform::set_mode(platform::VideoMode::vga_640x480);
    }

    static std::uint8_t plane_byte(int plane, int offset) {
        return machine().adapter.memory().byte(plane, static_cast<std::uint16_t>(offset));
    }
    static void fill_memory(std::uint8_t value) {
        testing_support::fill_planes(machine().adapter,
                                     [value](int, std::uint16_t) { return value; });
    }
    static Planes memory_now() {
        Planes planes;
        for (int p = 0; p < platform::plane_count; ++p) {
            const auto& plane = machine().adapter.memory().plane(p);
            planes.emplace_back(plane.begin(), plane.end());
        }
        return planes;
    }
    // What 11 on 1 puts in each plane: plane 0 all set, planes 1 and 3 the glyph, plane 2 none.
    void expect_light_cyan_on_blue(Planes& expected, int offset, unsigned char code) const {
        for (int r = 0; r < 8; ++r) {
            const std::uint8_t row = font.bytes[16 * code + r];
            const int at = offset + line_bytes * r;
            expected[0][at] = 0xFF;
            expected[1][at] = row;
            expected[2][at] = 0x00;
            expected[3][at] = row;
        }
    }

    testing_support::TestHost host;
    state::FontTable font{testing_support::patterned_font()};
};

TEST_F(DrawGlyphs, LightCyanOnBlueFillsPlaneZeroClearsPlaneTwoAndCopiesTheGlyphToOneAndThree) {
    // Code 0 reads bytes 0..7 of the table and code 255 bytes 4080..4087.
    for (const unsigned char code : {0, 65, 255}) {
        fill_memory(untouched);
        glyphs::draw_glyphs(std::string(1, static_cast<char>(code)), font, light_cyan, blue, 8, 3);
        for (int r = 0; r < 8; ++r) {
            const int at = line_bytes * (8 + r) + 3;
            const std::uint8_t row = font.bytes[16 * code + r];
            EXPECT_EQ(plane_byte(0, at), 0xFF) << int(code) << " row " << r;
            EXPECT_EQ(plane_byte(1, at), row) << int(code) << " row " << r;
            EXPECT_EQ(plane_byte(2, at), 0x00) << int(code) << " row " << r;
            EXPECT_EQ(plane_byte(3, at), row) << int(code) << " row " << r;
        }
    }
}

TEST_F(DrawGlyphs, EveryColourPairPaintsGlyphPixelsInTheForegroundAndAllOthersInTheBackground) {
    // The same cell again and again: each drawing must replace the whole cell. Foreground equal
    // to background and 0 on 15 are among the pairs.
    const unsigned char code = 'g';
    for (std::int16_t fg = 0; fg < 16; ++fg)
        for (std::int16_t bg = 0; bg < 16; ++bg) {
            glyphs::draw_glyphs("g", font, fg, bg, 16, 10);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const bool set = (font.bytes[16 * code + y] >> (7 - x)) & 1;
                    ASSERT_EQ(machine().adapter.pixel(80 + x, 16 + y), set ? fg : bg)
                        << "fg " << fg << " bg " << bg << " x " << x << " y " << y;
                }
        }
}

TEST_F(DrawGlyphs, CornerCellsTakeTheirEightOffsetsInEveryPlaneAndNothingElse) {
    struct Case {
        std::int16_t pixel_row;
        std::int16_t byte_column;
        int first_offset;
    };
    const Case cases[] = {
        {0, 0, 0},                         // row 1, column 1
        {472, 79, line_bytes * 472 + 79},  // row 60, column 80
    };
    for (const auto& c : cases) {
        fill_memory(untouched);
        Planes expected = memory_now();
        expect_light_cyan_on_blue(expected, c.first_offset, 'Q');
        glyphs::draw_glyphs("Q", font, light_cyan, blue, c.pixel_row, c.byte_column);
        EXPECT_EQ(memory_now(), expected) << "pixel row " << c.pixel_row;
    }
    EXPECT_EQ(cases[1].first_offset + line_bytes * 7, last_plane_byte);
}

TEST_F(DrawGlyphs, TextPastByteColumn79ContinuesAtColumnZeroEightScanLinesDown) {
    fill_memory(untouched);
    Planes expected = memory_now();
    expect_light_cyan_on_blue(expected, 79, 'A');
    expect_light_cyan_on_blue(expected, line_bytes * 8, 'B');
    glyphs::draw_glyphs("AB", font, light_cyan, blue, 0, 79);
    EXPECT_EQ(memory_now(), expected);
    EXPECT_EQ(plane_byte(0, line_bytes), untouched);  // not scan line 1
}

TEST_F(DrawGlyphs, RegistersLeftBehindByOtherCodeChangeNothingAndAllPlanesAreEnabledAfter) {
    for (const std::string text : {"", "x", "three chars"}) {
        auto& adapter = machine().adapter;
        fill_memory(untouched);
        Planes expected = memory_now();
        for (std::size_t i = 0; i < text.size(); ++i)
            expect_light_cyan_on_blue(expected, line_bytes * 40 + static_cast<int>(i) + 2,
                                      static_cast<unsigned char>(text[i]));
        // Leave other settings behind, as another piece of code might: two planes, half the
        // bits, and other registers selected.
        adapter.out(platform::graphics_index_port, platform::bit_mask_index);
        adapter.out(platform::graphics_data_port, 0x0F);
        adapter.out(platform::sequencer_index_port, platform::map_mask_index);
        adapter.out(platform::sequencer_data_port, 0x03);
        adapter.out(platform::sequencer_index_port, 0);
        adapter.out(platform::graphics_index_port, 5);

        glyphs::draw_glyphs(text, font, light_cyan, blue, 40, 2);
        EXPECT_EQ(memory_now(), expected) << '"' << text << '"';

        // The next byte written through the window lands whole in all four planes.
        adapter.write(0, 0x81);
        for (int p = 0; p < platform::plane_count; ++p)
            EXPECT_EQ(plane_byte(p, 0), 0x81) << '"' << text << "\" plane " << p;
    }
}

TEST_F(DrawGlyphs, RecordBytes8To15AndRecords0To31NeverReachTheScreen) {
    auto draw_every_cell_code = [](const state::FontTable& table) {
        machine().adapter.memory().clear();
        for (int code = 32; code <= 255; ++code) {
            const int cell = code - 32;
            glyphs::draw_glyphs(std::string(1, static_cast<char>(code)), table, light_cyan, blue,
                                static_cast<std::int16_t>(8 * (cell / 80)),
                                static_cast<std::int16_t>(cell % 80));
        }
        return memory_now();
    };
    state::FontTable changed = font;
    for (std::size_t i = 0; i < changed.bytes.size(); ++i)
        if (i % 16 >= 8 || i < 32 * 16) changed.bytes[i] = static_cast<std::uint8_t>(~i);
    EXPECT_EQ(draw_every_cell_code(changed), draw_every_cell_code(font));

    // A change in a drawn row does show, so the comparison above can tell.
    changed.bytes[16 * 'A' + 7] ^= 0x01;
    EXPECT_NE(draw_every_cell_code(changed), draw_every_cell_code(font));
}

TEST_F(DrawGlyphs, RowsBeyondTheEndOfAShortTableDrawAsNoPixels) {
    const state::FontTable short_table{testing_support::patterned_font(16 * 'A' + 3)};
    glyphs::draw_glyphs("AB", short_table, light_cyan, blue, 0, 0);
    for (int r = 0; r < 8; ++r) {
        const std::uint8_t a_row = r < 3 ? font.bytes[16 * 'A' + r] : 0;
        EXPECT_EQ(plane_byte(1, line_bytes * r), a_row) << "row " << r;
        EXPECT_EQ(plane_byte(1, line_bytes * r + 1), 0) << "row " << r;
        EXPECT_EQ(plane_byte(0, line_bytes * r + 1), 0xFF) << "row " << r;
    }
}

}  // namespace
