/*
 * Builds PSF2 and PSF1 fonts in memory, and writes given bytes to a gzip file as a separate step.
 * Both builders append to one vector in file order: header, all bitmaps, then the optional Unicode
 * table, whose entries follow the order of the glyphs. Numbers go in least significant byte first.
 * A bitmap of the wrong size throws, since it would shift everything after it.
 */
#include "tests/tools/psf_fixture.h"

#include <zlib.h>

#include <stdexcept>

namespace tools_tests {
namespace {

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Keeps the low 16 bits only, so characters named in a PSF1 table must not lie above U+FFFF.
void put_u16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The lead byte tells the length and each tail byte carries six bits, highest first. U+2500 takes
// three bytes: E0 | 2 gives E2, then 94 and 80.
void put_utf8(std::vector<std::uint8_t>& out, char32_t c) {
    auto tail = [&](int shift) {
        out.push_back(static_cast<std::uint8_t>(0x80 | ((c >> shift) & 0x3F)));
    };
    if (c < 0x80) {
        out.push_back(static_cast<std::uint8_t>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
        tail(0);
    } else if (c < 0x10000) {
        out.push_back(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
        tail(6);
        tail(0);
    } else {
        out.push_back(static_cast<std::uint8_t>(0xF0 | (c >> 18)));
        tail(12);
        tail(6);
        tail(0);
    }
}

void put_bitmap(std::vector<std::uint8_t>& out, const FixtureGlyph& glyph, std::size_t size) {
    if (glyph.bitmap.size() != size) throw std::invalid_argument("fixture glyph of wrong size");
    out.insert(out.end(), glyph.bitmap.begin(), glyph.bitmap.end());
}

}  // namespace

std::vector<std::uint8_t> psf2_font(const std::vector<FixtureGlyph>& glyphs, int width, int height,
                                    UnicodeTable table) {
    // Rows are padded to whole bytes: a glyph 9 wide and 16 high takes 16 * 2 = 32 bytes.
    const auto glyph_bytes = static_cast<std::uint32_t>(height * ((width + 7) / 8));
    std::vector<std::uint8_t> out = {0x72, 0xB5, 0x4A, 0x86};
    put_u32(out, 0);   // version
    put_u32(out, 32);  // header size
    put_u32(out, table == UnicodeTable::present ? 1 : 0);
    put_u32(out, static_cast<std::uint32_t>(glyphs.size()));
    put_u32(out, glyph_bytes);
    put_u32(out, static_cast<std::uint32_t>(height));
    put_u32(out, static_cast<std::uint32_t>(width));
    for (const auto& glyph : glyphs) put_bitmap(out, glyph, glyph_bytes);
    if (table == UnicodeTable::absent) return out;
    // A glyph without characters still gets its FFh, because the reader matches entries to glyphs
    // by counting these ends.
    for (const auto& glyph : glyphs) {
        for (const char32_t c : glyph.characters) put_utf8(out, c);
        // Plain characters must come before the first FEh; whatever follows it in the entry
        // belongs to a sequence.
        for (const auto& sequence : glyph.sequences) {
            out.push_back(0xFE);
            for (const char32_t c : sequence) put_utf8(out, c);
        }
        out.push_back(0xFF);
    }
    return out;
}

std::vector<std::uint8_t> psf1_font(const std::vector<FixtureGlyph>& glyphs, int height,
                                    UnicodeTable table) {
    // PSF1 has no count field, just a mode bit choosing 256 or 512 glyphs. With 257 glyphs given,
    // 512 are written and 255 of them are blank; glyphs past the 512th are left out.
    const std::size_t count = glyphs.size() > 256 ? 512 : 256;
    std::uint8_t mode = count == 512 ? 0x01 : 0x00;
    if (table == UnicodeTable::present) mode |= 0x02;
    std::vector<std::uint8_t> out = {0x36, 0x04, mode, static_cast<std::uint8_t>(height)};
    const FixtureGlyph blank{std::vector<std::uint8_t>(static_cast<std::size_t>(height)), {}, {}};
    for (std::size_t i = 0; i < count; ++i)
        put_bitmap(out, i < glyphs.size() ? glyphs[i] : blank, static_cast<std::size_t>(height));
    if (table == UnicodeTable::absent) return out;
    // Runs over the padded count, not glyphs.size(), so that the blank glyphs get their empty
    // entries too.
    for (std::size_t i = 0; i < count; ++i) {
        if (i < glyphs.size()) {
            for (const char32_t c : glyphs[i].characters) put_u16(out, c);
            for (const auto& sequence : glyphs[i].sequences) {
                put_u16(out, 0xFFFE);
                for (const char32_t c : sequence) put_u16(out, c);
            }
        }
        put_u16(out, 0xFFFF);
    }
    return out;
}

void write_gzip_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    gzFile file = gzopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("gzopen failed");
    const int written = gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
    // gzclose writes out what zlib still buffers, so a full disk may show only there. It comes
    // first in the test so that the file is closed even when gzwrite fell short.
    if (gzclose(file) != Z_OK || written != static_cast<int>(bytes.size()))
        throw std::runtime_error("gzwrite failed");
}

}  // namespace tools_tests
