#include "glyphs/draw_glyphs.h"

#include <algorithm>
#include <array>
#include <span>

#include "automaton/program_state.h"
#include "platform/machine.h"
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

// What a plane receives, by its foreground bit plus twice its background bit. A table rather
// than nested conditions: g++ 12 at -O2 swaps two of the four outcomes of those.
constexpr std::array<PlaneSource, 4> plane_sources{PlaneSource::zeros, PlaneSource::glyph,
                                                   PlaneSource::complement, PlaneSource::ones};

PlaneSource plane_source(std::uint8_t colour_byte, int plane) {
    const unsigned foreground = (colour_byte >> plane) & 1u;
    const unsigned background = (colour_byte >> (plane + 4)) & 1u;
    return plane_sources[foreground | background << 1];
}

using GlyphRows = std::array<std::uint8_t, glyph_rows_drawn>;
constexpr GlyphRows zero_rows{};
constexpr GlyphRows one_rows{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The 8 bytes one plane receives for each character: constant rows where the font is not
// read, else the glyph's own rows (straight from the table when its record is complete) or
// their complement.
class PlaneRows {
  public:
    PlaneRows(PlaneSource source, const FontTable& font) : source_(source), font_(font) {}

    using Rows = std::span<const std::uint8_t, glyph_rows_drawn>;

    Rows of(unsigned char code) {
        switch (source_) {
            case PlaneSource::zeros:
                return Rows(zero_rows);
            case PlaneSource::ones:
                return Rows(one_rows);
            case PlaneSource::glyph:
                return glyph(code);
            case PlaneSource::complement:
                std::ranges::transform(glyph(code), scratch_.begin(), [](std::uint8_t row) {
                    return static_cast<std::uint8_t>(~row);
                });
                return Rows(scratch_);
        }
        return Rows(zero_rows);
    }

  private:
    Rows glyph(unsigned char code) {
        const std::size_t first = glyph_record_bytes * code;
        if (first + glyph_rows_drawn <= font_.bytes.size())
            return Rows(font_.bytes.data() + first, glyph_rows_drawn);
        for (int r = 0; r < glyph_rows_drawn; ++r) short_record_[r] = font_.glyph_row(code, r);
        return Rows(short_record_);
    }

    PlaneSource source_;
    const FontTable& font_;
    // Filled before every use; left uninitialised, as clearing them costs a store each call.
    GlyphRows scratch_;
    GlyphRows short_record_;
};

void draw_plane(platform::VgaAdapter& adapter, std::string_view text, PlaneRows& rows,
                std::uint16_t offset, std::uint8_t column) {
    for (const char c : text) {
        if (column == columns_per_line) {
            column = 0;
            offset = static_cast<std::uint16_t>(offset + wrap_advance);
        }
        // One column write stands for the 8 byte writes of the character's lines.
        adapter.write_column(offset, rows.of(static_cast<unsigned char>(c)));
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
    // The registers and memory window straight on the adapter, as the blitter programs them.
    platform::VgaAdapter& adapter = platform::video_adapter();
    adapter.out(platform::graphics_index_port, platform::bit_mask_index);
    adapter.out(platform::graphics_data_port, platform::all_bits);
    adapter.out(platform::sequencer_index_port, platform::map_mask_index);
    const auto colour_byte = static_cast<std::uint8_t>(foreground | (background * 16));
    for (int plane = 0; plane < platform::plane_count; ++plane) {
        adapter.out(platform::sequencer_data_port, static_cast<std::uint8_t>(1 << plane));
        PlaneRows rows(plane_source(colour_byte, plane), font);
        draw_plane(adapter, text, rows, offset, column);
    }
    adapter.out(platform::sequencer_data_port, enable_all_planes);
}

}  // namespace glyphs
