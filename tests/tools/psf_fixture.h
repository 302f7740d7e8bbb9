#pragma once
// Small console fonts written by the tests, in both PSF layouts.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace tools_tests {

struct FixtureGlyph {
    std::vector<std::uint8_t> bitmap;              // height rows of (width + 7) / 8 bytes
    std::vector<char32_t> characters;              // what the glyph shows
    std::vector<std::vector<char32_t>> sequences;  // combining sequences it shows
};

enum class UnicodeTable { absent, present };

std::vector<std::uint8_t> psf2_font(const std::vector<FixtureGlyph>& glyphs, int width, int height,
                                    UnicodeTable table = UnicodeTable::present);
// 256 glyphs, or 512 when more are given; missing ones blank and unnamed.
std::vector<std::uint8_t> psf1_font(const std::vector<FixtureGlyph>& glyphs, int height,
                                    UnicodeTable table = UnicodeTable::present);

void write_gzip_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace tools_tests
