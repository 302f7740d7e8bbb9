/*
 * Turns the bytes of a PSF font into a ConsoleFont, with the leading magic bytes choosing the
 * layout. Both parsers go in the same order: check the header, copy the bitmaps, size the name
 * lists, then fill them from the font's Unicode table or, without one, from the caller's layout.
 * The order matters because glyph_count() is worked out from the stored bitmaps. Input that fails
 * a check ends in a Refusal, so no half-read font is returned.
 */
#include "tools/mkfont/console_font.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/keyboard/utf8_text.h"
#include "tools/mkfont/refusal.h"

namespace mkfont {
namespace {

constexpr std::array<std::uint8_t, 2> psf1_magic = {0x36, 0x04};
constexpr std::size_t psf1_header_bytes = 4;
constexpr std::uint8_t psf1_mode_512 = 0x01;
constexpr std::uint8_t psf1_mode_has_table = 0x02;
constexpr std::uint8_t psf1_mode_has_sequences = 0x04;
constexpr std::uint16_t psf1_entry_end = 0xFFFF;
constexpr std::uint16_t psf1_sequence_start = 0xFFFE;

constexpr std::array<std::uint8_t, 4> psf2_magic = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t psf2_header_bytes = 32;
constexpr std::uint32_t psf2_flag_has_table = 0x01;
constexpr std::uint8_t psf2_entry_end = 0xFF;
constexpr std::uint8_t psf2_sequence_start = 0xFE;
// Far beyond any console font; keeps sizes from overflowing.
constexpr std::uint32_t max_glyphs = 65536;
// At both limits the bitmaps take 65536 x 256 x 32 = 536,870,912 bytes, which still fits in 32
// bits.
constexpr std::uint32_t max_dimension = 256;

template <std::size_t N>
bool starts_with(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& magic) {
    return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Reads the lowest byte first, so 00 01 00 00 gives 256. The caller must have checked that four
// bytes are there.
std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

[[noreturn]] void refuse_truncated(const char* what) {
    throw Refusal(std::string("truncated font: it ends within ") + what);
}

void take_bitmaps(ConsoleFont& font, std::span<const std::uint8_t> bytes, std::size_t at,
                  std::size_t count) {
    const std::size_t size = count * font.glyph_bytes;
    // The offset is tested first so that the subtraction cannot wrap; adding offset and size
    // instead could overflow for a large header size where size_t is narrow.
    if (at > bytes.size() || bytes.size() - at < size) refuse_truncated("the glyph bitmaps");
    font.bitmaps.assign(bytes.begin() + at, bytes.begin() + at + size);
}

// Needs font.names already resized to the glyph count.
void name_glyph(ConsoleFont& font, char32_t character, std::size_t glyph) {
    font.names[glyph].push_back(character);
}

// Without a table the layout names each glyph, a character or none.
void name_by_layout(ConsoleFont& font, const CodeCharacters& layout) {
    // Stops at the shorter of the two: in a 512-glyph font, glyphs 256 and up keep empty name
    // lists.
    for (std::size_t glyph = 0; glyph < font.glyph_count() && glyph < layout.size(); ++glyph)
        if (layout[glyph]) name_glyph(font, layout[glyph], glyph);
}

// Entries of 16-bit characters, each ended by FFFFh; after FFFEh come sequences of
// combining characters, which a single code cannot show.
void read_psf1_table(ConsoleFont& font, std::span<const std::uint8_t> table) {
    std::size_t at = 0;
    for (std::size_t glyph = 0; glyph < font.glyph_count(); ++glyph) {
        bool in_sequences = false;
        for (;;) {
            // The position never passes the table's end, so the difference cannot wrap; a single
            // leftover byte counts as truncation. As an example, 41 00 FF FF names the glyph 'A'
            // and ends its entry.
            if (table.size() - at < 2) refuse_truncated("the Unicode table");
            const std::uint16_t value = static_cast<std::uint16_t>(table[at] | table[at + 1] << 8);
            at += 2;
            if (value == psf1_entry_end) break;
            if (value == psf1_sequence_start) in_sequences = true;
            if (!in_sequences) name_glyph(font, value, glyph);
        }
    }
}

// Entries of UTF-8 characters, each ended by FFh; after FEh come sequences.
void read_psf2_table(ConsoleFont& font, std::span<const std::uint8_t> table) {
    std::size_t at = 0;
    for (std::size_t glyph = 0; glyph < font.glyph_count(); ++glyph) {
        bool in_sequences = false;
        for (;;) {
            if (at >= table.size()) refuse_truncated("the Unicode table");
            const std::uint8_t byte = table[at];
            // FFh and FEh never occur in UTF-8, so both markers can be tested before anything is
            // decoded.
            if (byte == psf2_entry_end) {
                ++at;
                break;
            }
            if (byte == psf2_sequence_start) {
                in_sequences = true;
                ++at;
                continue;
            }
            const std::string_view rest(reinterpret_cast<const char*>(&table[at]),
                                        table.size() - at);
            const std::size_t length =
                byte < 0x80 ? 1 : platform::keyboard::utf8_sequence_length(rest);
            // Refusing a zero length also guarantees that each pass moves forward.
            if (length == 0) throw Refusal("bad Unicode table: not UTF-8");
            // Characters within sequences are still measured, to find the entry's end, but not
            // stored.
            if (!in_sequences)
                name_glyph(font, platform::keyboard::utf8_decoded(rest.substr(0, length))[0],
                           glyph);
            at += length;
        }
    }
}

ConsoleFont parse_psf1(std::span<const std::uint8_t> bytes, const CodeCharacters* layout) {
    if (bytes.size() < psf1_header_bytes) refuse_truncated("the header");
    const std::uint8_t mode = bytes[2];
    ConsoleFont font;
    font.width = 8;
    font.height = bytes[3];
    // Eight pixels fill one byte, so a glyph has as many bytes as rows.
    font.glyph_bytes = font.height;
    if (font.height == 0) throw Refusal("bad font: glyphs of height 0");
    take_bitmaps(font, bytes, psf1_header_bytes, mode & psf1_mode_512 ? 512 : 256);
    font.names.resize(font.glyph_count());
    // Either flag means that a table follows the bitmaps.
    if (!(mode & (psf1_mode_has_table | psf1_mode_has_sequences))) {
        if (!layout) throw Refusal("the font has no Unicode table");
        name_by_layout(font, *layout);
        return font;
    }
    read_psf1_table(font, bytes.subspan(psf1_header_bytes + font.bitmaps.size()));
    return font;
}

ConsoleFont parse_psf2(std::span<const std::uint8_t> bytes, const CodeCharacters* layout) {
    if (bytes.size() < psf2_header_bytes) refuse_truncated("the header");
    const std::uint32_t header_bytes = u32_at(bytes, 8);
    const std::uint32_t flags = u32_at(bytes, 12);
    const std::uint32_t count = u32_at(bytes, 16);
    const std::uint32_t glyph_bytes = u32_at(bytes, 20);
    const std::uint32_t height = u32_at(bytes, 24);
    const std::uint32_t width = u32_at(bytes, 28);
    // A longer header is accepted: the bitmaps are taken from header_bytes on, which skips any
    // extra fields.
    if (header_bytes < psf2_header_bytes) throw Refusal("bad font: header size too small");
    // The ranges are tested before the product, which keeps it small. Rows are padded to whole
    // bytes: a 9 x 16 glyph needs 16 * ((9 + 7) / 8) = 32 bytes.
    if (count == 0 || count > max_glyphs || width == 0 || width > max_dimension || height == 0 ||
        height > max_dimension || glyph_bytes != height * ((width + 7) / 8))
        throw Refusal("bad font: inconsistent glyph count or size");
    ConsoleFont font;
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.glyph_bytes = glyph_bytes;
    take_bitmaps(font, bytes, header_bytes, count);
    font.names.resize(font.glyph_count());
    if (!(flags & psf2_flag_has_table)) {
        if (!layout) throw Refusal("the font has no Unicode table");
        name_by_layout(font, *layout);
        return font;
    }
    // take_bitmaps has already shown that this offset lies within the data; at the very end the
    // table is empty and is refused as truncated.
    read_psf2_table(font, bytes.subspan(header_bytes + font.bitmaps.size()));
    return font;
}

}  // namespace

// The layout is consulted only for a font without a table, so a font's own names take precedence.
ConsoleFont parse_console_font(std::span<const std::uint8_t> bytes, const CodeCharacters* layout) {
    if (starts_with(bytes, psf2_magic)) return parse_psf2(bytes, layout);
    if (starts_with(bytes, psf1_magic)) return parse_psf1(bytes, layout);
    throw Refusal("not a PSF console font");
}

}  // namespace mkfont
