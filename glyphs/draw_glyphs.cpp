#include "glyphs/draw_glyphs.h"

#include <array>
#include <bit>
#include <cstring>
#include <span>

#include "platform/machine.h"
#include "platform/vga/packed_column.h"
#include "platform/vga/vga_adapter.h"

namespace glyphs {
namespace {

using platform::PackedColumn;
using state::glyph_record_bytes;
using state::glyph_rows_drawn;
using FontBytes = std::span<const std::uint8_t>;

constexpr std::uint16_t scan_line_bytes = 80;
constexpr std::uint8_t columns_per_line = 80;
// From the line below a character's top line to the top line of the next text row.
constexpr std::uint16_t wrap_advance = 7 * scan_line_bytes;
constexpr std::uint8_t enable_all_planes = 0xFF;
static_assert(glyph_rows_drawn == platform::packed_column_bytes);

// A four-bit colour as a mask for each plane: all ones where the colour has the plane's bit.
using NibbleMasks = std::array<PackedColumn, platform::plane_count>;

constexpr std::array<NibbleMasks, 16> nibble_masks = [] {
    std::array<NibbleMasks, 16> table{};
    for (unsigned nibble = 0; nibble < table.size(); ++nibble)
        for (int p = 0; p < platform::plane_count; ++p)
            table[nibble][p] = (nibble >> p) & 1u ? ~PackedColumn{0} : 0;
    return table;
}();

// What each plane receives: the background's bit where the glyph has no pixel, flipped where
// it has one and the foreground's bit differs. Masks from a table rather than conditions:
// g++ 12 at -O2 swaps two of the four outcomes of nested conditions on those two bits.
class Colours {
  public:
    explicit Colours(std::uint8_t colour_byte)
        : differing_(nibble_masks[(colour_byte ^ (colour_byte >> 4)) & 0x0F]),
          background_(nibble_masks[colour_byte >> 4]) {}

    PackedColumn plane(int p, PackedColumn rows) const {
        return (rows & differing_[p]) ^ background_[p];
    }

  private:
    const NibbleMasks& differing_;
    const NibbleMasks& background_;
};

// Kept out of line: only a short table takes this path. A row beyond its end has no pixels.
[[gnu::noinline]] PackedColumn short_record_rows(FontBytes font, unsigned char code) {
    PackedColumn rows = 0;
    for (std::size_t r = 0, at = glyph_record_bytes * code; r < glyph_rows_drawn; ++r, ++at)
        if (at < font.size()) rows |= PackedColumn{font[at]} << (8 * r);
    return rows;
}

// The 8 rows a character draws, row 0 lowest, straight from the table when its record is
// complete.
PackedColumn drawn_rows(FontBytes font, unsigned char code) {
    const std::size_t first = glyph_record_bytes * code;
    if (first + glyph_rows_drawn > font.size()) [[unlikely]]
        return short_record_rows(font, code);
    // One load of the record's first 8 bytes: in memory order they are rows 0 to 7, lowest
    // first.
    static_assert(std::endian::native == std::endian::little);
    PackedColumn rows;
    std::memcpy(&rows, font.data() + first, sizeof rows);
    return rows;
}

// The Bit Mask once, then the Map Mask to each plane in turn and back to all four.
void program_registers(platform::VgaAdapter& adapter) {
    adapter.out(platform::graphics_index_port, platform::bit_mask_index);
    adapter.out(platform::graphics_data_port, platform::all_bits);
    adapter.out(platform::sequencer_index_port, platform::map_mask_index);
    for (int p = 0; p < platform::plane_count; ++p)
        adapter.out(platform::sequencer_data_port, static_cast<std::uint8_t>(1 << p));
    adapter.out(platform::sequencer_data_port, enable_all_planes);
}

}  // namespace

void draw_glyphs(std::string_view text, const state::FontTable& font, std::int16_t foreground,
                 std::int16_t background, std::int16_t pixel_row, std::int16_t byte_column) {
    // The registers straight on the adapter, as the blitter programs them.
    platform::VgaAdapter& adapter = platform::video_adapter();
    program_registers(adapter);
    // Between those Map Mask writes the memory window takes one plane's bytes of every
    // character. With the Bit Mask letting every bit through and one plane enabled, each byte
    // lands unchanged in that plane, the latches playing no part; nothing looks at the planes
    // until the call returns, so each character's column goes straight into all four at once.
    const Colours colours(static_cast<std::uint8_t>(foreground | (background * 16)));
    const FontBytes font_bytes(font.bytes);
    platform::DisplayMemory& memory = adapter.memory();
    auto offset = static_cast<std::uint16_t>(pixel_row * scan_line_bytes + byte_column);
    auto column = static_cast<std::uint8_t>(byte_column);
    for (const char c : text) {
        if (column == columns_per_line) {
            column = 0;
            offset = static_cast<std::uint16_t>(offset + wrap_advance);
        }
        const PackedColumn rows = drawn_rows(font_bytes, static_cast<unsigned char>(c));
        memory.set_columns(offset, {colours.plane(0, rows), colours.plane(1, rows),
                                    colours.plane(2, rows), colours.plane(3, rows)});
        ++offset;
        ++column;
    }
}

}  // namespace glyphs
