// The adapter's column write against a plain model of the memory window: each byte a scan
// line below the last, modulo 64 KiB, into the enabled planes through the Bit Mask, the rest
// of each byte from the latches; and the scan lines it marks as changed.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/vga/vga_adapter.h"

namespace {

constexpr int line_bytes = 80;
constexpr std::uint8_t latch_pattern = 0xC3;

struct ColumnCase {
    std::uint16_t offset;
    std::uint8_t map_mask;
    std::uint8_t bit_mask;
    std::size_t length;
};

std::uint8_t background_byte(int plane, std::size_t offset) {
    return static_cast<std::uint8_t>(offset * 5 + plane * 3);
}

// An adapter in 640 x 480 with recognisable bytes everywhere, latches loaded from offset 0
// (all latch_pattern there), the given registers, and no line marked.
std::unique_ptr<platform::VgaAdapter> prepared_adapter(const ColumnCase& c) {
    auto adapter = std::make_unique<platform::VgaAdapter>();
    adapter->set_mode(platform::VideoMode::vga_640x480);
    platform::DisplayMemory& memory = adapter->memory();
    for (int p = 0; p < platform::plane_count; ++p)
        for (std::size_t o = 0; o < platform::plane_size; ++o)
            memory.set_byte(p, static_cast<std::uint16_t>(o), background_byte(p, o));
    for (int p = 0; p < platform::plane_count; ++p) memory.set_byte(p, 0, latch_pattern);
    adapter->read(0);
    adapter->out(platform::sequencer_index_port, platform::map_mask_index);
    adapter->out(platform::sequencer_data_port, c.map_mask);
    adapter->out(platform::graphics_index_port, platform::bit_mask_index);
    adapter->out(platform::graphics_data_port, c.bit_mask);
    memory.clear_dirty();
    return adapter;
}

TEST(VgaColumnWrite, MatchesByteByByteWritesThroughTheMasksAndMarksTheLinesWritten) {
    const std::vector<ColumnCase> cases = {
        {336 * line_bytes + 42, 0x01, 0xFF, 8},   // a glyph's column in one plane
        {0, 0x0F, 0xFF, 8},                       // all planes
        {100, 0x05, 0xFF, 3},                     // two planes
        {200, 0x00, 0xFF, 8},                     // no plane: nothing changes
        {472 * line_bytes + 79, 0x08, 0xFF, 8},   // the last byte of the frame at the end
        {476 * line_bytes, 0x02, 0xFF, 8},        // runs past line 479 into unshown memory
        {65535 - 2 * line_bytes, 0x0F, 0xFF, 8},  // wraps past the end of the window
        {300, 0x0F, 0x0F, 8},                     // partial Bit Mask: the rest from the latches
        {65500, 0x03, 0x3C, 5},                   // both at once
        {500, 0x0F, 0xFF, 0},                     // an empty column
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " map " << int(c.map_mask)
                                        << " bits " << int(c.bit_mask) << " length " << c.length);
        const auto adapter = prepared_adapter(c);
        std::vector<std::uint8_t> bytes(c.length);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(0x11 * (i + 1));

        // The model: what each byte does on its own.
        std::array<std::vector<std::uint8_t>, platform::plane_count> expected;
        for (int p = 0; p < platform::plane_count; ++p) {
            expected[p].resize(platform::plane_size);
            for (std::size_t o = 0; o < platform::plane_size; ++o)
                expected[p][o] = adapter->memory().byte(p, static_cast<std::uint16_t>(o));
        }
        std::array<bool, platform::max_scan_lines> expected_lines{};
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const std::size_t at = (c.offset + line_bytes * i) % platform::plane_size;
            for (int p = 0; p < platform::plane_count; ++p)
                if (c.map_mask & (1 << p))
                    expected[p][at] = static_cast<std::uint8_t>((bytes[i] & c.bit_mask) |
                                                                (latch_pattern & ~c.bit_mask));
            const bool written = (c.map_mask & platform::all_planes) != 0;
            if (written && at / line_bytes < platform::max_scan_lines)
                expected_lines[at / line_bytes] = true;
        }

        adapter->write_column(c.offset, std::span<const std::uint8_t>(bytes));

        const platform::DisplayMemory& memory = adapter->memory();
        for (int p = 0; p < platform::plane_count; ++p)
            for (std::size_t o = 0; o < platform::plane_size; ++o)
                ASSERT_EQ(memory.byte(p, static_cast<std::uint16_t>(o)), expected[p][o])
                    << "plane " << p << " offset " << o;
        bool any_line = false;
        for (int line = 0; line < platform::max_scan_lines; ++line) {
            EXPECT_EQ(memory.line_dirty(line), expected_lines[line]) << "line " << line;
            any_line |= expected_lines[line];
        }
        EXPECT_EQ(memory.any_dirty(), any_line);
    }
}

}  // namespace
