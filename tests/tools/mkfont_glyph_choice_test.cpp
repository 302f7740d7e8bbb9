// Where each code's glyph comes from when the input font lacks it, or gives it to another
// character too.
#include <gtest/gtest.h>

#include "tests/support/font_fixture.h"
#include "tests/tools/code_page_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;
using tools_tests::FixtureGlyph;
using tools_tests::mkfont;
using tools_tests::read_bytes;
using tools_tests::record_at;
using tools_tests::UnicodeTable;

constexpr int refused = tools_tests::mkfont_refused;
const fs::path& default_output = tools_tests::mkfont_default_output;

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Eight rows counting up from the given byte, so rows(0x10) is 0x10 to 0x17 and a glyph can be
// recognised in the output by the fallback that supplied it.
std::vector<std::uint8_t> rows(std::uint8_t first) {
    std::vector<std::uint8_t> result;
    for (int r = 0; r < 8; ++r) result.push_back(static_cast<std::uint8_t>(first + r));
    return result;
}

// Lacks ► ◄ and ╬; gives ▲ the glyph of ↑, ╚ that of └ and ═ that of ─.
std::vector<std::uint8_t> folding_font() {
    // The characters left out have no glyph at all; the folded ones have one, but share it with
    // another character. The tests below expect both kinds to count as lacking.
    return tools_tests::psf2_font(
        tools_tests::code_page_glyphs(U"►◄╬", {{U'▲', U'↑'}, {U'╚', U'└'}, {U'═', U'─'}}), 8, 8);
}

// Fallbacks are tried in the order given, and each code takes the first glyph that is its own: ►
// and ▲ come from table.psf, while ╚, folded there too, passes on to cp850.psf.
TEST(MkfontGlyphChoice, TakesWhatTheFontLacksOrSharesFromTheFallbacksInTurn) {
    TempFolder folder;
    folder.write_file("first.psf", folding_font());
    // Has ► and ▲, but folds ╚ onto └ as the input does.
    folder.write_file("table.psf", tools_tests::psf2_font({{rows(0x10), {U'►'}, {}},
                                                           {rows(0x20), {U'▲'}, {}},
                                                           {rows(0x30), {U'└', U'╚'}, {}}},
                                                          8, 8));
    // No Unicode table: glyph n is code n of code page 850, where ► is 16, ◄ 17, ╚ 200,
    // ═ 205 and ╬ 206.
    std::vector<FixtureGlyph> laid_out(256, {std::vector<std::uint8_t>(8, 0), {}, {}});
    // Code 30 stays blank in this font, so the rows expected for ▲ can only be those of table.psf.
    for (const int code : {16, 17, 200, 205, 206})
        laid_out[code].bitmap = rows(static_cast<std::uint8_t>(code));
    folder.write_file("cp850.psf", tools_tests::psf1_font(laid_out, 8, UnicodeTable::absent));

    // The name after the colon gives the code page of a font that has no Unicode table; without it
    // such a font is refused, as the last test here shows.
    const std::vector<std::string> arguments = {"--input",   "first.psf",  "--fallback",
                                                "table.psf", "--fallback", "cp850.psf:CP850"};
    // Code 192 is not listed because └ keeps the input's rows, although table.psf has a └ as well.
    // Code 16 would hold the same bytes from either fallback, since 0x10 is 16; only the verbose
    // line below tells which one gave it.
    const auto expected_file = tools_tests::font_file_of({{16, rows(0x10)},
                                                          {17, rows(17)},
                                                          {30, rows(0x20)},
                                                          {200, rows(200)},
                                                          {205, rows(205)},
                                                          {206, rows(206)}});
    // Where each glyph came from is told only when asked for.
    const auto quiet = mkfont(folder.path(), arguments);
    ASSERT_EQ(quiet.exit_status, 0) << quiet.errors;
    EXPECT_EQ(quiet.errors, "");
    EXPECT_EQ(read_bytes(folder.path() / default_output), expected_file);

    auto verbose_arguments = arguments;
    // The quiet run has already written the output file, and an existing file is replaced only
    // with --force.
    verbose_arguments.insert(verbose_arguments.end(), {"--verbose", "--force"});
    const auto run = mkfont(folder.path(), verbose_arguments);
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(read_bytes(folder.path() / default_output), expected_file);
    // Matching from the font's name to the line end pins the whole list: an extra character or
    // another order, here by code, would fail.
    EXPECT_TRUE(has(run.errors, "from table.psf: ► U+25BA, code 16; ▲ U+25B2, code 30\n"))
        << run.errors;
    EXPECT_TRUE(has(run.errors,
                    "from cp850.psf: ◄ U+25C4, code 17; ╚ U+255A, code 200; "
                    "═ U+2550, code 205; ╬ U+256C, code 206\n"))
        << run.errors;
    EXPECT_FALSE(has(run.errors, "no glyph")) << run.errors;
}

// Without fallbacks, box characters are drawn whether absent (╬) or folded (╚ and ═), and other
// symbols are left blank. The run still succeeds, because only missing letters make the maker
// refuse the input.
TEST(MkfontGlyphChoice, DrawsBoxCharactersNoFontHasAndNamesWhatStaysBlank) {
    TempFolder folder;
    folder.write_file("first.psf", folding_font());
    const auto run = mkfont(folder.path(), {"--input", "first.psf", "--no-fallback", "-v"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const auto file = read_bytes(folder.path() / default_output);
    // Lines through the cell's middle, doubled ones either side of it.
    const std::pair<int, std::vector<std::uint8_t>> drawn[] = {
        {200, {0x24, 0x24, 0x24, 0x27, 0x20, 0x3F, 0x00, 0x00}},  // ╚
        {205, {0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00}},  // ═
        {206, {0x24, 0x24, 0x24, 0xE7, 0x00, 0xE7, 0x24, 0x24}},  // ╬
    };
    for (const auto& [code, expected] : drawn) EXPECT_EQ(record_at(file, code), expected) << code;
    const std::vector<std::uint8_t> blank(8, 0);
    EXPECT_EQ(record_at(file, 16), blank);
    EXPECT_EQ(record_at(file, 17), blank);
    // The input does hold a glyph for ▲, the one shared with ↑, but a blank is preferred to
    // showing the arrow's shape under the triangle's code.
    EXPECT_EQ(record_at(file, 30), blank);
    EXPECT_EQ(record_at(file, 192), tools_tests::rows_for_code(192));  // └ stays the font's
    EXPECT_TRUE(has(run.errors,
                    "drawn by rule: ╚ U+255A, code 200; ═ U+2550, code 205; "
                    "╬ U+256C, code 206\n"))
        << run.errors;
    EXPECT_TRUE(has(run.errors,
                    "no glyph for ► U+25BA, code 16; ◄ U+25C4, code 17; "
                    "▲ U+25B2, code 30; left blank\n"))
        << run.errors;
}

// A letter counts as lacking when it is absent (ů) and also when it is folded onto another letter
// (Ő onto Ö).
TEST(MkfontGlyphChoice, RefusesAFontLackingLettersNamingThemUnlessForced) {
    TempFolder folder;
    // No ů; Ő drawn as Ö.
    folder.write_file("first.psf", tools_tests::psf2_font(
                                       tools_tests::code_page_glyphs(U"ů", {{U'Ő', U'Ö'}}), 8, 8));
    // This fallback could supply ů, yet the refusal still counts two letters: the input font is
    // judged by itself, before any fallback is considered.
    folder.write_file("more.psf", tools_tests::psf2_font({{rows(0x40), {U'ů'}, {}}}, 8, 8));
    const std::vector<std::string> arguments = {"--input", "first.psf", "--fallback", "more.psf"};

    const auto run = mkfont(folder.path(), arguments);
    EXPECT_EQ(run.exit_status, refused);
    EXPECT_TRUE(has(run.errors,
                    "lacks 2 letters of code page 852: ů U+016F, code 133; "
                    "Ő U+0150, code 138 (--force"))
        << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    // A refusal leaves not even the output's folder behind.
    EXPECT_FALSE(fs::exists(folder.path() / "fonty"));

    auto forced_arguments = arguments;
    forced_arguments.push_back("--force");
    const auto forced = mkfont(folder.path(), forced_arguments);
    ASSERT_EQ(forced.exit_status, 0) << forced.errors;
    // Once forced, the fallback is used after all: code 133 gets its ů. Nothing offers a separate
    // Ő, so code 138 is blank instead of repeating Ö.
    EXPECT_EQ(read_bytes(folder.path() / default_output),
              tools_tests::font_file_of({{133, rows(0x40)}, {138, {}}}));
    EXPECT_TRUE(has(forced.errors, "no glyph for Ő U+0150, code 138; left blank")) << forced.errors;
}

// A fallback named on the command line must be usable; the maker does not pass over it and carry
// on with the glyphs it has. The input lacks symbols but no letters, so the refusal comes from the
// fallback.
TEST(MkfontGlyphChoice, RefusesAFallbackFontItWasToldToUseAndCannot) {
    TempFolder folder;
    folder.write_file("first.psf", folding_font());
    folder.write_file("tall.psf",
                      tools_tests::psf2_font({{std::vector<std::uint8_t>(14), {U'►'}, {}}}, 8, 14));
    // The size is right here, which leaves the absent Unicode table as the reason for refusing it.
    folder.write_file("plain.psf",
                      tools_tests::psf2_font({{rows(1), {}, {}}}, 8, 8, UnicodeTable::absent));
    // In turn: no such file, 14 rows instead of 8, no way to tell which character a glyph shows,
    // and a code page name that does not exist. One folder serves all four because a refused run
    // writes nothing.
    for (const char* fallback : {"missing.psf", "tall.psf", "plain.psf", "plain.psf:CP9999"}) {
        const auto run = mkfont(folder.path(), {"--input", "first.psf", "--fallback", fallback});
        EXPECT_EQ(run.exit_status, refused) << fallback;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        // The single error line must also tell the user how to do without fallbacks.
        EXPECT_NE(run.errors.find("(--no-fallback takes the glyphs from the input font alone)"),
                  std::string::npos)
            << run.errors;
        EXPECT_FALSE(fs::exists(folder.path() / "fonty")) << fallback;
    }
}

}  // namespace
