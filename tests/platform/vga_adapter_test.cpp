// The memory window against a plain model of the memory: writes a scan line apart, modulo
// 64 KiB, into the planes the Map Mask enables and through the Bit Mask, the rest of each byte
// from the latches; the scan lines they mark as changed; reads and the latches; and the
// pixels that a right or a wrong register gives.
#include "platform/vga/vga_adapter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include "tests/support/plane_bytes.h"

namespace {

constexpr int line_bytes = 80;
constexpr std::uint8_t latch_pattern = 0xC3;
constexpr int column_bytes = 8;

using PlaneBytes = std::array<std::vector<std::uint8_t>, platform::plane_count>;
using LineMarks = std::array<bool, platform::max_scan_lines>;

struct WindowCase {
    std::uint16_t offset;
    std::uint8_t map_mask;
    std::uint8_t bit_mask;
};

std::uint8_t background_byte(int plane, std::size_t offset) {
    return static_cast<std::uint8_t>(offset * 5 + plane * 3);
}

// The byte a write puts on line i of a column.
std::uint8_t written_byte(int line) {
    return static_cast<std::uint8_t>(0x11 * (line + 1));
}

std::size_t column_offset(std::uint16_t top, int line) {
    return (top + std::size_t{line_bytes} * line) % platform::plane_size;
}

// An adapter in 640 x 480 with recognisable bytes everywhere, latches loaded from offset 0
// (all latch_pattern there), the given registers, and no line marked.
std::unique_ptr<platform::VgaAdapter> prepared_adapter(std::uint8_t map_mask,
                                                       std::uint8_t bit_mask) {
    auto adapter = std::make_unique<platform::VgaAdapter>();
    adapter->set_mode(platform::VideoMode::vga_640x480);
    testing_support::fill_planes(*adapter, [](int p, std::uint16_t o) {
        return o == 0 ? latch_pattern : background_byte(p, o);
    });
    adapter->read(0);
    adapter->out(platform::sequencer_index_port, platform::map_mask_index);
    adapter->out(platform::sequencer_data_port, map_mask);
    adapter->out(platform::graphics_index_port, platform::bit_mask_index);
    adapter->out(platform::graphics_data_port, bit_mask);
    adapter->memory().clear_dirty();
    return adapter;
}

PlaneBytes memory_now(const platform::DisplayMemory& memory) {
    PlaneBytes planes;
    for (int p = 0; p < platform::plane_count; ++p) {
        planes[p].resize(platform::plane_size);
        for (std::size_t o = 0; o < platform::plane_size; ++o)
            planes[p][o] = memory.byte(p, static_cast<std::uint16_t>(o));
    }
    return planes;
}

void mark_line_of(LineMarks& marks, std::size_t offset) {
    if (offset / line_bytes < platform::max_scan_lines) marks[offset / line_bytes] = true;
}

void expect_memory(const platform::DisplayMemory& memory, const PlaneBytes& planes,
                   const LineMarks& marks) {
    for (int p = 0; p < platform::plane_count; ++p)
        for (std::size_t o = 0; o < platform::plane_size; ++o)
            ASSERT_EQ(memory.byte(p, static_cast<std::uint16_t>(o)), planes[p][o])
                << "plane " << p << " offset " << o;
    bool any_line = false;
    for (int line = 0; line < platform::max_scan_lines; ++line) {
        EXPECT_EQ(memory.line_dirty(line), marks[line]) << "line " << line;
        any_line |= marks[line];
    }
    EXPECT_EQ(memory.any_dirty(), any_line);
}

TEST(VgaAdapter, WindowWritesGoToTheEnabledPlanesThroughTheBitMaskAndMarkTheirLines) {
    const std::vector<WindowCase> cases = {
        {336 * line_bytes + 42, 0x01, 0xFF},   // a glyph's column in one plane
        {0, 0x0F, 0xFF},                       // all planes
        {100, 0x05, 0xFF},                     // two planes
        {200, 0x00, 0xFF},                     // no plane: nothing changes
        {472 * line_bytes + 79, 0x08, 0xFF},   // the last byte of the frame at the end
        {476 * line_bytes, 0x02, 0xFF},        // runs past line 479 into unshown memory
        {65535 - 2 * line_bytes, 0x0F, 0xFF},  // a column wrapping past the end of the window
        {300, 0x0F, 0x0F},                     // partial Bit Mask: the rest from the latches
        {65500, 0x03, 0x3C},                   // both at once
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " map " << int(c.map_mask)
                                        << " bits " << int(c.bit_mask));
        const auto adapter = prepared_adapter(c.map_mask, c.bit_mask);
        PlaneBytes expected = memory_now(adapter->memory());
        LineMarks expected_lines{};
        for (int i = 0; i < column_bytes; ++i) {
            const std::size_t at = column_offset(c.offset, i);
            for (int p = 0; p < platform::plane_count; ++p)
                if (c.map_mask & (1 << p))
                    expected[p][at] = static_cast<std::uint8_t>((written_byte(i) & c.bit_mask) |
                                                                (latch_pattern & ~c.bit_mask));
            if (c.map_mask & platform::all_planes) mark_line_of(expected_lines, at);
        }

        for (int i = 0; i < column_bytes; ++i)
            adapter->write(static_cast<std::uint16_t>(column_offset(c.offset, i)), written_byte(i));

        expect_memory(adapter->memory(), expected, expected_lines);
    }
}

TEST(VgaAdapter, AReadLoadsAllFourLatchesAndGivesThePlaneReadMapSelectNames) {
    const auto adapter = prepared_adapter(platform::all_planes, platform::all_bits);
    const std::uint16_t from = 1234;
    for (int plane = 0; plane < platform::plane_count; ++plane) {
        adapter->out(platform::graphics_index_port, platform::read_map_select_index);
        adapter->out(platform::graphics_data_port, static_cast<std::uint8_t>(plane));
        EXPECT_EQ(adapter->read(from), background_byte(plane, from)) << "plane " << plane;
    }
    // With no bit from the CPU, a write is the latches: four bytes copied in one go.
    adapter->out(platform::graphics_index_port, platform::bit_mask_index);
    adapter->out(platform::graphics_data_port, 0x00);
    adapter->write(4321, 0xFF);
    for (int p = 0; p < platform::plane_count; ++p)
        EXPECT_EQ(adapter->memory().byte(p, 4321), background_byte(p, from)) << "plane " << p;
}

// One 8 x 8 cell of light cyan (11) on blue (1) written as the glyph blitter writes it, one
// plane at a time, under the registers given: the colours that show are the judge.
struct MaskCase {
    const char* what;
    std::array<std::uint8_t, platform::plane_count> map_masks;
    std::uint8_t bit_mask;
    // Colours seen where the glyph row has a pixel and where not, in the left and right half.
    int left_foreground, left_background, right_foreground, right_background;
};

TEST(VgaAdapter, AWrongMapMaskOrBitMaskShowsAsWrongColours) {
    constexpr std::uint8_t row = 0b10011001;
    // Plane 0 all ones, planes 1 and 3 the glyph row, plane 2 zeros.
    const std::array<std::uint8_t, platform::plane_count> plane_bytes = {0xFF, row, 0x00, row};
    const MaskCase cases[] = {
        {"planes in order", {1, 2, 4, 8}, 0xFF, 11, 1, 11, 1},
        {"planes 2 and 3 swapped", {1, 2, 8, 4}, 0xFF, 7, 1, 7, 1},
        {"plane 3 never enabled", {1, 2, 4, 0}, 0xFF, 3, 1, 3, 1},
        {"every plane each time: the last plane's byte everywhere",
         {15, 15, 15, 15},
         0xFF,
         15,
         0,
         15,
         0},
        {"Bit Mask on the left half: the right half from the latches",
         {1, 2, 4, 8},
         0xF0,
         11,
         1,
         0,
         0},
    };
    constexpr int top = 100;
    constexpr int left = 80;
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.what);
        platform::VgaAdapter adapter;
        adapter.set_mode(platform::VideoMode::vga_640x480);
        adapter.out(platform::graphics_index_port, platform::bit_mask_index);
        adapter.out(platform::graphics_data_port, c.bit_mask);
        adapter.out(platform::sequencer_index_port, platform::map_mask_index);
        for (int p = 0; p < platform::plane_count; ++p) {
            adapter.out(platform::sequencer_data_port, c.map_masks[p]);
            for (int line = 0; line < column_bytes; ++line)
                adapter.write(static_cast<std::uint16_t>((top + line) * line_bytes + left / 8),
                              plane_bytes[p]);
        }
        for (int line = 0; line < column_bytes; ++line)
            for (int bit = 0; bit < 8; ++bit) {
                const bool set = (row >> (7 - bit)) & 1;
                const int expected = bit < 4 ? (set ? c.left_foreground : c.left_background)
                                             : (set ? c.right_foreground : c.right_background);
                ASSERT_EQ(adapter.pixel(left + bit, top + line), expected)
                    << "line " << line << " bit " << bit;
            }
    }
}

TEST(VgaAdapter, SetPixelChangesOnlyItsPixelAndLeavesTheProgramsRegisters) {
    const auto adapter = prepared_adapter(0x03, 0x3C);
    const std::uint16_t offset = 200 * line_bytes + 5;
    for (const int colour : {0, 6, 9, 15}) {
        SCOPED_TRACE(testing::Message() << "colour " << colour);
        std::array<int, 8> expected{};
        for (int bit = 0; bit < 8; ++bit) expected[bit] = adapter->pixel(40 + bit, 200);
        expected[3] = colour;
        adapter->set_pixel(43, 200, colour);
        for (int bit = 0; bit < 8; ++bit) EXPECT_EQ(adapter->pixel(40 + bit, 200), expected[bit]);
        EXPECT_EQ(adapter->map_mask(), 0x03);
        EXPECT_EQ(adapter->bit_mask(), 0x3C);
    }
    // The program's next write still goes where its registers say: planes 0 and 1, the middle
    // four bits, the rest from the latches.
    const std::array<std::uint8_t, platform::plane_count> before = {
        adapter->memory().byte(0, offset), adapter->memory().byte(1, offset),
        adapter->memory().byte(2, offset), adapter->memory().byte(3, offset)};
    adapter->write(offset, 0x00);
    for (int p = 0; p < platform::plane_count; ++p)
        EXPECT_EQ(adapter->memory().byte(p, offset), p < 2 ? (before[p] & ~0x3C) : before[p])
            << "plane " << p;
}

// A run of pixels set at once ends as the same pixels set one by one: within a byte, across
// bytes, a whole line, at either end of it; the program's registers left as they were.
TEST(VgaAdapter, SetPixelsSetsARunAsSetPixelSetsEachOfItsPixels) {
    const std::pair<int, int> runs[] = {{43, 43}, {40, 47}, {41, 46},
                                        {3, 20},  {0, 639}, {630, 639}};
    for (const auto& [first, last] : runs) {
        for (const int colour : {0, 6, 15}) {
            SCOPED_TRACE(testing::Message() << first << ".." << last << " colour " << colour);
            const auto one_by_one = prepared_adapter(0x03, 0x3C);
            for (int x = first; x <= last; ++x) one_by_one->set_pixel(x, 200, colour);
            const auto at_once = prepared_adapter(0x03, 0x3C);
            at_once->set_pixels(first, last, 200, colour);
            EXPECT_EQ(memory_now(at_once->memory()), memory_now(one_by_one->memory()));
            for (int line = 0; line < platform::max_scan_lines; ++line)
                ASSERT_EQ(at_once->memory().line_dirty(line), line == 200) << "line " << line;
            EXPECT_EQ(at_once->map_mask(), 0x03);
            EXPECT_EQ(at_once->bit_mask(), 0x3C);
        }
    }
}

}  // namespace

namespace {

// Each reader learns which bytes of a line were written, and clearing its record leaves the
// other reader's whole.
TEST(VgaAdapter, WritesMarkTheBytesOfTheirLinesForEachReader) {
    platform::VgaAdapter adapter;
    adapter.set_mode(platform::VideoMode::vga_640x480);
    platform::DisplayMemory& memory = adapter.memory();
    memory.clear_dirty(platform::ChangeReader::window);
    memory.clear_dirty(platform::ChangeReader::recorder);
    const auto written = [&](int line, platform::ChangeReader reader) {
        std::vector<int> columns;
        memory.written_bytes(line, reader).for_each([&](int column) { columns.push_back(column); });
        return columns;
    };
    const auto window = platform::ChangeReader::window;
    const auto recorder = platform::ChangeReader::recorder;
    EXPECT_TRUE(written(3, window).empty());
    testing_support::store_plane_byte(adapter, 0, 3 * line_bytes + 9, 0x0F);
    testing_support::store_plane_byte(adapter, 2, 3 * line_bytes + 5, 0xF0);
    testing_support::store_plane_byte(adapter, 1, 4 * line_bytes + 79, 0x01);
    testing_support::store_plane_byte(adapter, 3, 4 * line_bytes + 63, 0x01);
    testing_support::store_plane_byte(adapter, 3, 4 * line_bytes + 64, 0x01);
    for (const auto reader : {window, recorder}) {
        EXPECT_EQ(written(3, reader), std::vector({5, 9}));
        EXPECT_EQ(written(4, reader), std::vector({63, 64, 79}));
        EXPECT_TRUE(written(5, reader).empty());
    }
    // Runs of adjacent bytes go on across the record's words.
    using Runs = std::vector<std::pair<int, int>>;
    const auto runs = [&](int line) {
        Runs found;
        memory.written_bytes(line).for_each_run(
            [&](int first, int end) { found.emplace_back(first, end); });
        return found;
    };
    EXPECT_EQ(runs(3), (Runs{{5, 6}, {9, 10}}));
    EXPECT_EQ(runs(4), (Runs{{63, 65}, {79, 80}}));
    EXPECT_EQ(runs(5), Runs{});
    memory.clear_dirty(window);
    EXPECT_TRUE(written(3, window).empty());
    EXPECT_EQ(written(3, recorder), std::vector({5, 9}));
    memory.mark_all_dirty();
    std::vector<int> every_column(line_bytes);
    std::iota(every_column.begin(), every_column.end(), 0);
    EXPECT_EQ(written(7, window), every_column);
    EXPECT_EQ(runs(7), (Runs{{0, line_bytes}}));
}

}  // namespace
