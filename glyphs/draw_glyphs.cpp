#include "glyphs/draw_glyphs.h"

#include <array>

#include "automaton/program_state.h"
#include "platform/services.h"
#include "platform/vga/vga_adapter.h"

namespace glyphs {
namespace {

constexpr std::uint16_t scan_line_bytes = 80;
constexpr std::uint8_t columns_per_line = 80;
// From the line below a character's top line to the top line of the next text row.
constexpr std::uint16_t wrap_advance = 7 * scan_line_bytes;
constexpr std::uint8_t enable_all_planes = 0xFF;

enum class PlaneSource { zeros, glyph, complement, ones };

PlaneSource plane_source(std::uint8_t colour_byte, int plane) {
    const bool foreground = (colour_byte >> plane) & 1;
    const bool background = (colour_byte >> (plane + 4)) & 1;
    if (foreground == background) return foreground ? PlaneSource::ones : PlaneSource::zeros;
    return foreground ? PlaneSource::glyph : PlaneSource::complement;
}

std::array<std::uint8_t, glyph_rows_drawn> plane_rows(PlaneSource source, const FontTable& font,
                                                      unsigned char code) {
    std::array<std::uint8_t, glyph_rows_drawn> rows{};
    switch (source) {
        case PlaneSource::zeros:
            break;
        case PlaneSource::ones:
            rows.fill(0xFF);
            break;
        case PlaneSource::glyph:
            for (int r = 0; r < glyph_rows_drawn; ++r) rows[r] = font.glyph_row(code, r);
            break;
        case PlaneSource::complement:
            for (int r = 0; r < glyph_rows_drawn; ++r)
                rows[r] = static_cast<std::uint8_t>(~font.glyph_row(code, r));
            break;
    }
    return rows;
}

void draw_plane(std::string_view text, const FontTable& font, PlaneSource source,
                std::uint16_t offset, std::uint8_t column) {
    for (const char c : text) {
        if (column == columns_per_line) {
            column = 0;
            offset = static_cast<std::uint16_t>(offset + wrap_advance);
        }
        const auto rows = plane_rows(source, font, static_cast<unsigned char>(c));
        for (int r = 0; r < glyph_rows_drawn; ++r)
            platform::memory_write(static_cast<std::uint16_t>(offset + scan_line_bytes * r),
                                   rows[r]);
        ++offset;
        ++column;
    }
}

}  // namespace

void draw_glyphs(std::string_view text, const FontTable& font, std::int16_t foreground,
                 std::int16_t background, std::int16_t pixel_row, std::int16_t byte_column) {
    // The routine is ready as built; the first call only records that it is.
    BlitterState& blitter = automaton::state().blitter;
    if (!blitter.prepared) blitter.prepared = true;
    const auto offset = static_cast<std::uint16_t>(pixel_row * scan_line_bytes + byte_column);
    const auto column = static_cast<std::uint8_t>(byte_column);
    platform::port_out(platform::graphics_index_port, platform::bit_mask_index);
    platform::port_out(platform::graphics_data_port, platform::all_bits);
    platform::port_out(platform::sequencer_index_port, platform::map_mask_index);
    const auto colour_byte = static_cast<std::uint8_t>(foreground | (background * 16));
    for (int plane = 0; plane < platform::plane_count; ++plane) {
        platform::port_out(platform::sequencer_data_port, static_cast<std::uint8_t>(1 << plane));
        draw_plane(text, font, plane_source(colour_byte, plane), offset, column);
    }
    platform::port_out(platform::sequencer_data_port, enable_all_planes);
}

}  // namespace glyphs
