// Writes down a column of the frame buffer against a plain model of the memory: each byte a
// scan line below the last, modulo 64 KiB; through the memory window into the enabled planes
// and the Bit Mask, the rest of each byte from the latches; and the scan lines they mark as
// changed.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/vga/vga_adapter.h"

namespace {

constexpr int line_bytes = 80;
constexpr std::uint8_t latch_pattern = 0xC3;
constexpr int column_bytes = platform::packed_column_bytes;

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

// The byte a write puts on line i of a column, and the one set_columns puts there in plane p.
std::uint8_t written_byte(int plane, int line) {
    return static_cast<std::uint8_t>(0x11 * (line + 1) + 0x40 * plane);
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
    platform::DisplayMemory& memory = adapter->memory();
    for (int p = 0; p < platform::plane_count; ++p)
        for (std::size_t o = 0; o < platform::plane_size; ++o)
            memory.set_byte(p, static_cast<std::uint16_t>(o), background_byte(p, o));
    for (int p = 0; p < platform::plane_count; ++p) memory.set_byte(p, 0, latch_pattern);
    adapter->read(0);
    adapter->out(platform::sequencer_index_port, platform::map_mask_index);
    adapter->out(platform::sequencer_data_port, map_mask);
    adapter->out(platform::graphics_index_port, platform::bit_mask_index);
    adapter->out(platform::graphics_data_port, bit_mask);
    memory.clear_dirty();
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

TEST(VgaColumnWrite, WindowWritesGoToTheEnabledPlanesThroughTheBitMaskAndMarkTheirLines) {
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
                    expected[p][at] = static_cast<std::uint8_t>((written_byte(0, i) & c.bit_mask) |
                                                                (latch_pattern & ~c.bit_mask));
            if (c.map_mask & platform::all_planes) mark_line_of(expected_lines, at);
        }

        for (int i = 0; i < column_bytes; ++i)
            adapter->write(static_cast<std::uint16_t>(column_offset(c.offset, i)),
                           written_byte(0, i));

        expect_memory(adapter->memory(), expected, expected_lines);
    }
}

TEST(VgaColumnWrite, ColumnsInAllFourPlanesAreTheirBytesSetOneByOneAndMarkTheLinesWritten) {
    const std::uint16_t offsets[] = {
        336 * line_bytes + 42,  // a glyph's column
        0,
        472 * line_bytes + 79,   // the last byte of the frame at the end
        476 * line_bytes,        // runs past line 479 into unshown memory
        65535 - 7 * line_bytes,  // the last column that ends inside the window
        65535 - 2 * line_bytes,  // wraps past the end of the window
        65500,
    };
    platform::DisplayMemory::PlaneColumns columns{};
    for (int p = 0; p < platform::plane_count; ++p)
        for (int i = 0; i < column_bytes; ++i)
            columns[p] |= platform::PackedColumn{written_byte(p, i)} << (8 * i);
    for (const std::uint16_t offset : offsets) {
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        const auto adapter = prepared_adapter(platform::all_planes, platform::all_bits);
        platform::DisplayMemory& memory = adapter->memory();
        PlaneBytes expected = memory_now(memory);
        LineMarks expected_lines{};
        for (int i = 0; i < column_bytes; ++i) {
            const std::size_t at = column_offset(offset, i);
            for (int p = 0; p < platform::plane_count; ++p) expected[p][at] = written_byte(p, i);
            mark_line_of(expected_lines, at);
        }

        memory.set_columns(offset, columns);

        expect_memory(memory, expected, expected_lines);
    }
}

}  // namespace
