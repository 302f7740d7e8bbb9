#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/command/command_line.h"
#include "tests/support/font_fixture.h"
#include "tests/tools/code_page_fixture.h"
#include "tests/tools/psf_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;
using tools_tests::FixtureGlyph;
using tools_tests::mkfont;
using tools_tests::read_bytes;
using tools_tests::UnicodeTable;

constexpr int refused = tools_tests::mkfont_refused;
constexpr int write_failed = 1;
const fs::path& default_output = tools_tests::mkfont_default_output;

std::string read_text(const fs::path& path) {
    const auto bytes = read_bytes(path);
    return {bytes.begin(), bytes.end()};
}

// Folders are listed as well as files, so even an empty output folder left behind would show.
std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(entry.path().lexically_relative(folder).string());
    return names;
}

std::vector<std::uint8_t> rows_of(int glyph, int height = 8) {
    std::vector<std::uint8_t> rows;
    // The high digit is the glyph and the low digit the row counted from 1, so glyph 1 runs 0x11,
    // 0x12 and on. Starting at 1 keeps glyph 0 from having a blank row, and up to 15 rows fit
    // before the low digit overflows.
    for (int r = 0; r < height; ++r)
        rows.push_back(static_cast<std::uint8_t>(0x10 * glyph + r + 1));
    return rows;
}

// Glyphs for a few characters of code page 852, one in no code page position, one named by a
// combining sequence alone and one by a control character, each with rows of its own.
std::vector<FixtureGlyph> fixture_glyphs(int height = 8) {
    // Far from a full code page: most letters are missing, so this set can't stand in for the
    // complete fixture where the program's font is to be made.
    return {
        {rows_of(0, height), {U'Á'}, {{U'A', U'\u0301'}}},  // the sequence names no code
        {rows_of(1, height), {U'A', U'Α'}, {}},
        {rows_of(2, height), {U'Ť'}, {}},
        {rows_of(3, height), {U'▓'}, {}},
        {rows_of(4, height), {U'☺'}, {}},
        {rows_of(5, height), {U'⌂'}, {}},
        {rows_of(6, height), {U'€', U'\u20AD'}, {}},
        {rows_of(7, height), {U'\u0001', U'\u007F'}, {}},  // control characters are not shown
    };
}

// Every character of code page 852, with glyphs named by a combining sequence alone, by a
// character of another script too, and by control characters, none of which name a code.
std::vector<FixtureGlyph> code_page_fixture() {
    auto glyphs = tools_tests::code_page_glyphs();
    // Each glyph here has at least one character, which front() needs. The glyph named by a
    // sequence alone has none, so it must be added after this loop.
    for (auto& glyph : glyphs) {
        if (glyph.characters.front() == U'A') glyph.characters.push_back(U'Α');
        if (glyph.characters.front() == U'Á') glyph.sequences.push_back({U'A', U'\u0301'});
    }
    glyphs.push_back({rows_of(7), {U'\u0001', U'\u007F'}, {}});
    glyphs.push_back({rows_of(6), {}, {{U'E', U'\u0301'}}});
    return glyphs;
}

// Both PSF versions must give the same file, whether gzipped or plain, and at the default place or
// a named one. The folders in deep/er/x.fon don't exist beforehand, so the maker has to create
// them.
TEST(Mkfont, LaysOutEachCharacterOfCodePage852AtItsCode) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> font;
        bool gzip;
        std::vector<std::string> output_arguments;
        fs::path written;
    };
    const Case cases[] = {
        {"PSF 2, gzip, default output",
         tools_tests::psf2_font(code_page_fixture(), 8, 8),
         true,
         {},
         default_output},
        {"PSF 1, plain, --output",
         tools_tests::psf1_font(code_page_fixture(), 8),
         false,
         {"--output", "deep/er/x.fon"},
         "deep/er/x.fon"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path input = folder.path() / "font.psf";
        if (c.gzip) {
            tools_tests::write_gzip_file(input, c.font);
        } else {
            folder.write_file("font.psf", c.font);
        }
        // The fallbacks are switched off so that a character the maker failed to find in the input
        // can't be filled in from an installed font.
        std::vector<std::string> arguments = {"--input", input.string(), "--no-fallback"};
        arguments.insert(arguments.end(), c.output_arguments.begin(), c.output_arguments.end());
        const auto run = mkfont(folder.path(), arguments);
        EXPECT_EQ(run.exit_status, 0) << c.what << ": " << run.errors;
        EXPECT_EQ(run.errors, "") << c.what;  // nothing taken elsewhere, drawn or left blank
        // With no exceptions given, each code must hold its own rows, so the extra names and
        // glyphs in the input must have changed nothing.
        EXPECT_EQ(read_bytes(folder.path() / c.written), tools_tests::font_file_of({})) << c.what;
    }
}

TEST(Mkfont, RefusesAFontItCannotUseWithOneLineAndExitStatus2AndWritesNothing) {
    const auto good = tools_tests::psf2_font(fixture_glyphs(), 8, 8);
    std::vector<FixtureGlyph> wide = fixture_glyphs();
    // A row 9 pixels wide takes two bytes, so 8 rows need 16.
    for (auto& glyph : wide) glyph.bitmap.resize(16);
    auto with_bad_utf8 = good;
    // The byte replaced is U+007F, the last character of the last glyph. 0xC3 calls for a
    // continuation byte, which the end mark 0xFF can't be.
    with_bad_utf8[with_bad_utf8.size() - 2] = 0xC3;  // a lead byte before the end mark
    struct Case {
        const char* what;
        std::vector<std::uint8_t> font;
        bool gzip = false;
        std::vector<std::string> extra_arguments = {};
    };
    std::vector<std::uint8_t> gzipped;
    // The cuts follow the layout of PSF 2: 20 bytes end inside the 32-byte header, 32 + 8 * 5
    // keeps five of the eight glyphs, and dropping the last 3 bytes leaves the final table entry
    // without its end.
    const Case cases[] = {
        {"not a PSF font", {'h', 'e', 'l', 'l', 'o', ' ', 'f', 'o', 'n', 't'}},
        {"empty", {}},
        {"9 pixels wide", tools_tests::psf2_font(wide, 9, 8)},
        {"14 rows high", tools_tests::psf1_font(fixture_glyphs(14), 14)},
        {"PSF 2 without a Unicode table",
         tools_tests::psf2_font(fixture_glyphs(), 8, 8, UnicodeTable::absent)},
        {"PSF 1 without a Unicode table",
         tools_tests::psf1_font(fixture_glyphs(), 8, UnicodeTable::absent)},
        {"header cut short", {good.begin(), good.begin() + 20}},
        {"glyphs cut short", {good.begin(), good.begin() + 32 + 8 * 5}},
        {"Unicode table cut short", {good.begin(), good.end() - 3}},
        {"Unicode table not UTF-8", with_bad_utf8},
        {"gzip data cut short", good, true},
        {"an unknown argument", good, false, {"--sparkle"}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path input = folder.path() / "font.psf";
        if (c.gzip) {
            tools_tests::write_gzip_file(input, c.font);
            // A gzip file ends with 8 bytes of checksum and length, so cutting 12 also takes the
            // last of the compressed data.
            fs::resize_file(input, fs::file_size(input) - 12);
        } else {
            folder.write_file("font.psf", c.font);
        }
        std::vector<std::string> arguments = {"--input", input.string()};
        arguments.insert(arguments.end(), c.extra_arguments.begin(), c.extra_arguments.end());
        const auto run = mkfont(folder.path(), arguments);
        EXPECT_EQ(run.exit_status, refused) << c.what;
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // prefix.
        EXPECT_EQ(run.errors.rfind("trelunax-mkfont: ", 0), 0u) << c.what << ": " << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << c.what;
        // The input is all that remains: no output, no half-written file and no new folder.
        EXPECT_EQ(listing(folder.path()), std::set<std::string>{"font.psf"}) << c.what;
    }
}

TEST(Mkfont, RefusesAnInputThatIsNoReadableFileWithoutWaitingOnIt) {
    TempFolder folder;
    fs::create_directory(folder.path() / "a folder");
    // Opening a fifo for reading normally waits for a writer, and none ever comes here. A maker
    // that simply opened its input would hang instead of failing.
    ASSERT_EQ(::mkfifo((folder.path() / "a fifo").c_str(), 0600), 0);
    for (const char* input : {"missing.psf", "a folder", "a fifo"}) {
        const auto run = mkfont(folder.path(), {"--input", input});
        EXPECT_EQ(run.exit_status, refused) << input;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << input;
        EXPECT_FALSE(fs::exists(folder.path() / "fonty")) << input;
    }
}

TEST(Mkfont, ReplacesAnExistingFileOnlyWhenForced) {
    TempFolder folder;
    folder.write_file("font.psf", tools_tests::psf2_font(code_page_fixture(), 8, 8));
    const std::vector<std::uint8_t> old_file = {'k', 'e', 'e', 'p'};
    folder.write_file(default_output, old_file);
    fs::create_symlink("nowhere.fon", folder.path() / "dangling.fon");

    // The font is complete, so the file already standing at the output path is the reason for this
    // refusal.
    const auto refused_run = mkfont(folder.path(), {"--input", "font.psf"});
    EXPECT_EQ(refused_run.exit_status, refused);
    EXPECT_NE(refused_run.errors.find("--force"), std::string::npos) << refused_run.errors;
    EXPECT_EQ(read_bytes(folder.path() / default_output), old_file);

    // Even a link to nothing is left alone: writing through it would create a file elsewhere.
    EXPECT_EQ(mkfont(folder.path(), {"--input", "font.psf", "-o", "dangling.fon"}).exit_status,
              refused);
    // The link's target is checked because exists() follows links: asking about dangling.fon
    // itself would say no more than this.
    EXPECT_FALSE(fs::exists(folder.path() / "nowhere.fon"));

    const auto forced = mkfont(folder.path(), {"--input", "font.psf", "--force", "--no-fallback"});
    EXPECT_EQ(forced.exit_status, 0) << forced.errors;
    EXPECT_EQ(read_bytes(folder.path() / default_output), tools_tests::font_file_of({}));
}

// Even forced, it never writes into what is not a regular file, nor through a link: the link
// itself is replaced and the file it names left as it was. A target that cannot be written
// ends with the one status of a write that failed, whatever stands in its way.
TEST(Mkfont, ForcedItReplacesOnlyARegularFileOrALinkItself) {
    TempFolder folder;
    folder.write_file("font.psf", tools_tests::psf2_font(code_page_fixture(), 8, 8));
    folder.write_file("elsewhere.fon", {'k', 'e', 'e', 'p'});
    fs::create_symlink("elsewhere.fon", folder.path() / "link.fon");
    ASSERT_EQ(::mkfifo((folder.path() / "fifo.fon").c_str(), 0600), 0);
    fs::create_directory(folder.path() / "folder.fon");
    std::vector<std::pair<std::string, fs::file_type>> kept = {
        {"fifo.fon", fs::file_type::fifo}, {"folder.fon", fs::file_type::directory}};
    // The null device's node, made here where the system lets this user make one.
    if (::mknod((folder.path() / "device.fon").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        kept.emplace_back("device.fon", fs::file_type::character);
    for (const auto& [name, type] : kept) {
        const auto run =
            mkfont(folder.path(), {"--input", "font.psf", "--force", "--no-fallback", "-o", name});
        EXPECT_EQ(run.exit_status, write_failed) << name;
        EXPECT_NE(run.errors.find("cannot replace " + name + ": "), std::string::npos)
            << run.errors;
        EXPECT_EQ(fs::symlink_status(folder.path() / name).type(), type) << name;
    }
    // No folder can be made where a file stands.
    const auto unwritable = mkfont(
        folder.path(), {"--input", "font.psf", "--force", "--no-fallback", "-o", "font.psf/x.fon"});
    EXPECT_EQ(unwritable.exit_status, write_failed) << unwritable.errors;
    const auto linked = mkfont(
        folder.path(), {"--input", "font.psf", "--force", "--no-fallback", "-o", "link.fon"});
    EXPECT_EQ(linked.exit_status, 0) << linked.errors;
    EXPECT_EQ(fs::symlink_status(folder.path() / "link.fon").type(), fs::file_type::regular);
    EXPECT_EQ(read_bytes(folder.path() / "link.fon"), tools_tests::font_file_of({}));
    EXPECT_EQ(read_text(folder.path() / "elsewhere.fon"), "keep");
    EXPECT_EQ(listing(folder.path()).size(), kept.size() + 3);
}

// A write the system cuts short (here: a limit on the size of files it may write) leaves the
// old font whole and nothing beside it.
TEST(Mkfont, AFailedWriteLeavesTheOldFontAsItWas) {
    TempFolder folder;
    folder.write_file("font.psf", tools_tests::psf2_font(code_page_fixture(), 8, 8));
    const std::vector<std::uint8_t> old_font(100, 'o');
    folder.write_file(default_output, old_font);
    const std::set<std::string> before = listing(folder.path());
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{1024, limit.rlim_max};
    // Over the limit a write fails instead of ending the process.
    const auto signal_before = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto run = mkfont(folder.path(), {"--input", "font.psf", "--force", "--no-fallback"});
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, signal_before);
    EXPECT_EQ(run.exit_status, write_failed) << run.errors;
    EXPECT_NE(run.errors.find("cannot write " + default_output.string() + ": File too large"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(read_bytes(folder.path() / default_output), old_font);
    EXPECT_EQ(listing(folder.path()), before);
}

TEST(Mkfont, WritesTheDisplayFontAsSourceNamingItsOriginAndTheCommandThatRemakesIt) {
    TempFolder folder;
    folder.write_file("font14.psf", tools_tests::psf2_font(fixture_glyphs(14), 8, 14));
    // Success here shows that the source form doesn't demand the letters that the program's font
    // does, since this small font lacks most of them.
    const auto run =
        mkfont(folder.path(), {"--display-font-source", "font.cpp", "--input", "font14.psf"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const std::string source = read_text(folder.path() / "font.cpp");
    EXPECT_NE(source.find("// console font font14.psf\n"), std::string::npos) << source;
    // The recorded command repeats the arguments in their order and adds --force, which this run
    // was not given.
    EXPECT_NE(source.find("//   build/trelunax-mkfont --force --display-font-source font.cpp "
                          "--input font14.psf\n"),
              std::string::npos);
    // A is held by glyph 1, so its 14 rows run from 0x11 to 0x1E.
    EXPECT_NE(source.find("    {{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, "
                          "0x1B, 0x1C, 0x1D, 0x1E}},  // 0x41 U+0041\n"),
              std::string::npos);
    // One line for each of the 256 codes, including those this font has no glyph for, and 15 lines
    // around them. A change to the text the maker writes around the table changes the 15.
    EXPECT_EQ(std::count(source.begin(), source.end(), '\n'), 256 + 15);

    // An 8-row font is no display font.
    folder.write_file("font8.psf", tools_tests::psf2_font(fixture_glyphs(), 8, 8));
    EXPECT_EQ(mkfont(folder.path(), {"--display-font-source", "f8.cpp", "--input", "font8.psf"})
                  .exit_status,
              refused);
    EXPECT_FALSE(fs::exists(folder.path() / "f8.cpp"));
}

// The Debian console fonts the defaults name; the tests that use them need them installed.
const fs::path uni2_vga8 = "/usr/share/consolefonts/Uni2-VGA8.psf.gz";
const fs::path uni2_vga14 = "/usr/share/consolefonts/Uni2-VGA14.psf.gz";
const fs::path cp850_8x8 = "/usr/share/consolefonts/cp850-8x8.psf.gz";

TEST(Mkfont, WithoutArgumentsMakesTheProgramsFontBelowTheWorkingFolder) {
    // Both are needed, as the input and as the fallback for what it lacks or shares.
    for (const auto& font : {uni2_vga8, cp850_8x8})
        if (!fs::exists(font)) GTEST_SKIP() << font << " is not installed";
    TempFolder folder;
    const auto run = mkfont(folder.path(), {});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const auto bytes = read_bytes(folder.path() / default_output);
    // Stops the test on a wrong size, since the checks below index the bytes directly.
    ASSERT_EQ(bytes.size(), 4096u);
    auto record = [&](int code) {
        // Each code has 16 bytes, of which the first 8 are its rows: code 0x41 starts at byte
        // 1040.
        return std::vector<std::uint8_t>(bytes.begin() + 16 * code, bytes.begin() + 16 * code + 8);
    };
    // The second half of each record is unused and must be zero.
    for (int code = 0; code < 256; ++code)
        for (int i = 8; i < 16; ++i) ASSERT_EQ(bytes[16 * code + i], 0) << code;
    const std::vector<std::uint8_t> blank(8, 0);
    EXPECT_EQ(record(0x00), blank);
    EXPECT_EQ(record(0x20), blank);
    EXPECT_EQ(record(0xDB), std::vector<std::uint8_t>(8, 0xFF));  // full block
    // A sample from all over the table: symbols, a plain letter, the house at 0x7F, an accented
    // letter, shading, a line crossing and the small square.
    for (const int code : {0x01, 0x03, 0x41, 0x7F, 0x9B, 0xB2, 0xC5, 0xFE})
        EXPECT_NE(record(code), blank) << code;
    // Every code shows a shape of its own: ► and ◄ are there, the double box lines and the
    // triangles are not the single lines' and arrows' shapes.
    EXPECT_EQ(run.errors.find("no glyph"), std::string::npos) << run.errors;
    for (const int code : {0x10, 0x11}) EXPECT_NE(record(code), blank) << code;
    // Each pair is a shape and the simpler one that console fonts fold it onto: ╚ and └, ║ and │,
    // ═ and ─, ╬ and ┼, ▲ and ↑, ▼ and ↓.
    const std::pair<int, int> distinct[] = {{0xC8, 0xC0}, {0xBA, 0xB3}, {0xCD, 0xC4},
                                            {0xCE, 0xC5}, {0x1E, 0x18}, {0x1F, 0x19}};
    for (const auto& [code, other] : distinct) EXPECT_NE(record(code), record(other)) << code;
}

TEST(Mkfont, TheCommittedDisplayFontIsWhatItsCommandMakes) {
    if (!fs::exists(uni2_vga14)) GTEST_SKIP() << uni2_vga14 << " is not installed";
    TempFolder folder;
    // Kept relative, because the output path is written into the source as part of its command; a
    // path into the temporary folder would make the texts differ.
    const fs::path source = "platform/vga/display_font_8x14.cpp";
    const auto run = mkfont(folder.path(), {"--display-font-source", source.string()});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    // The whole text is compared, so a change to the maker's wording or layout, as well as to the
    // glyphs, calls for making the committed file again with its command.
    EXPECT_EQ(read_text(folder.path() / source), read_text(fs::path(SOURCE_FOLDER) / source));
}

TEST(Mkfont, TheCommittedKeptFontIsWhatItsCommandMakes) {
    if (!fs::exists(uni2_vga8)) GTEST_SKIP() << uni2_vga8 << " is not installed";
    TempFolder folder;
    const fs::path source = "tools/mkfont/kept_font.cpp";
    const auto run = mkfont(folder.path(), {"--kept-font-source", source.string()});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(read_text(folder.path() / source), read_text(fs::path(SOURCE_FOLDER) / source));
    // Its glyphs are the default font's alone, as --no-fallback makes the font file.
    EXPECT_EQ(mkfont(folder.path(), {"--kept-font-source", "f.cpp", "--no-fallback"}).exit_status,
              platform::usage_error_status);
}

// The font maker where the console fonts' folder is empty, as on a system other than Debian:
// run in a mount namespace of its own with an empty file system over the folder.
tools_tests::ToolRun mkfont_without_console_fonts(const fs::path& folder) {
    const std::string hide = "mount -t tmpfs none /usr/share/consolefonts && exec \"$0\" \"$@\"";
    std::vector<std::string> arguments = {"-m", "sh", "-c", hide, MKFONT_PROGRAM};
    if (::geteuid() != 0) arguments.insert(arguments.begin(), "-r");
    return tools_tests::run_tool("/usr/bin/unshare", folder, arguments);
}

TEST(Mkfont, WithoutDebiansConsoleFontsWritesTheKeptFontDrawingEveryLetter) {
    TempFolder folder;
    const auto probe = tools_tests::run_tool("/usr/bin/unshare", folder.path(),
                                             {::geteuid() ? "-rm" : "-m", "true"});
    if (probe.exit_status != 0) GTEST_SKIP() << "no mount namespace here: " << probe.errors;
    const auto run = mkfont_without_console_fonts(folder.path());
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    // Only what the default font lacks and no fallback gives is blank, and said to be.
    EXPECT_EQ(run.errors,
              "trelunax-mkfont: no glyph for ► U+25BA, code 16; ◄ U+25C4, code 17; ▲ U+25B2, code "
              "30; ▼ U+25BC, code 31; left blank\n");
    const auto bytes = read_bytes(folder.path() / default_output);
    ASSERT_EQ(bytes.size(), 4096u);
    // Code page 852's letters: the ASCII ones and those of Latin-1 and Latin Extended-A.
    auto is_letter = [](char32_t c) {
        return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
               (c >= U'\u00C0' && c <= U'\u017F' && c != U'×' && c != U'÷');
    };
    const std::vector<std::uint8_t> blank(8, 0);
    int letters = 0;
    for (int code = 0x20; code < 256; ++code) {
        if (!is_letter(tools_tests::code_page_852_character(code))) continue;
        ++letters;
        EXPECT_NE(tools_tests::record_at(bytes, code), blank) << code;
    }
    EXPECT_EQ(letters, 133);
    // The double box lines are drawn, not the single ones' shapes.
    EXPECT_NE(tools_tests::record_at(bytes, 0xBA), tools_tests::record_at(bytes, 0xB3));
    // Where the default font is there, its font file without fallbacks is the same.
    if (fs::exists(uni2_vga8)) {
        ASSERT_EQ(mkfont(folder.path(), {"--no-fallback", "-o", "made.fon"}).exit_status, 0);
        EXPECT_EQ(read_bytes(folder.path() / "made.fon"), bytes);
    }
}

}  // namespace
