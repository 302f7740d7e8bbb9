#include "glyphs/draw_glyphs.h"

#include <cstddef>

#include "platform/vga/vga_adapter.h"
#include "state/program_state.h"

namespace glyphs {
namespace {

using state::glyph_record_bytes;
using state::glyph_rows_drawn;

constexpr std::uint16_t scan_line_bytes = platform::bytes_per_line;
constexpr std::uint8_t columns_per_line = platform::bytes_per_line;
// From the line below a character's top line to the top line of the next text row.
constexpr std::uint16_t wrap_advance = (state::cell_height_px - 1) * scan_line_bytes;
constexpr std::uint8_t enable_all_planes = 0xFF;

// What one plane receives of a glyph row: the background's bit where the glyph has no
// pixel, the foreground's where it has one. A plane given the wrong colour bit or the wrong
// Map Mask shows in DrawGlyphs.EveryColourPairPaintsGlyphPixelsInTheForegroundAndAllOthers...
class PlaneColours {
  public:
    PlaneColours(std::int16_t foreground, std::int16_t background, int plane)
        : foreground_(bit_mask(foreground, plane)), background_(bit_mask(background, plane)) {}

    std::uint8_t byte(std::uint8_t row) const {
        return static_cast<std::uint8_t>((row & foreground_) | (~row & background_));
    }

  private:
    static std::uint8_t bit_mask(std::int16_t colour, int plane) {
        return (colour >> plane) & 1 ? 0xFF : 0x00;
    }

    std::uint8_t foreground_;
    std::uint8_t background_;
};

// A row beyond the end of a short table is drawn as no pixels.
std::uint8_t drawn_row(const state::FontTable& font, unsigned char code, int row) {
    const std::size_t at = glyph_record_bytes * code + static_cast<std::size_t>(row);
    return at < font.bytes.size() ? font.bytes[at] : 0;
}

// One plane's bytes of every character of the text, through the memory window: each
// character a column of eight bytes a scan line apart, the text going on at the start of the
// next text row past byte column 79.
void write_plane(platform::VgaAdapter& adapter, std::string_view text, const state::FontTable& font,
                 const PlaneColours& colours, std::uint16_t first_offset,
                 std::uint8_t first_column) {
    std::uint16_t offset = first_offset;
    std::uint8_t column = first_column;
    for (const char c : text) {
        if (column == columns_per_line) {
            column = 0;
            offset = static_cast<std::uint16_t>(offset + wrap_advance);
        }
        const auto code = static_cast<unsigned char>(c);
        for (int row = 0; row < glyph_rows_drawn; ++row)
            adapter.write(static_cast<std::uint16_t>(offset + row * scan_line_bytes),
                          colours.byte(drawn_row(font, code, row)));
        ++offset;
        ++column;
    }
}

}  // namespace

void draw_glyphs(std::string_view text, const state::FontTable& font, std::int16_t foreground,
                 std::int16_t background, std::int16_t pixel_row, std::int16_t byte_column) {
    // Every bit from the CPU, so the latches play no part; then the Map Mask to each plane in
    // turn with that plane's bytes, and back to all four.
    platform::VgaAdapter& adapter = platform::video_adapter();
    adapter.out(platform::graphics_index_port, platform::bit_mask_index);
    adapter.out(platform::graphics_data_port, platform::all_bits);
    adapter.out(platform::sequencer_index_port, platform::map_mask_index);
    const auto offset = static_cast<std::uint16_t>(pixel_row * scan_line_bytes + byte_column);
    const auto column = static_cast<std::uint8_t>(byte_column);
    for (int p = 0; p < platform::plane_count; ++p) {
        adapter.out(platform::sequencer_data_port, static_cast<std::uint8_t>(1 << p));
        write_plane(adapter, text, font, PlaneColours(foreground, background, p), offset, column);
    }
    adapter.out(platform::sequencer_data_port, enable_all_planes);
}

}  // namespace glyphs
