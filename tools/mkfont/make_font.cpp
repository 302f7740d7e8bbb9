/*
 * Turns parsed options into one written product. Both products share the path from font bytes
 * through the code page 852 table to glyphs by code, and part only over the row count and the
 * final bytes. The helpers prepare text: a command that remakes the display source, and a note of
 * the codes left blank. Errors travel as exceptions, so the closing report is reached only after a
 * successful write.
 */
#include "tools/mkfont/make_font.h"

#include <string>

#include "tools/mkfont/code_page.h"
#include "tools/mkfont/console_font.h"
#include "tools/mkfont/display_font_source.h"
#include "tools/mkfont/font_file_reading.h"
#include "tools/mkfont/glyph_layout.h"

namespace mkfont {
namespace {

// Quoted for a POSIX shell unless it is plainly safe as it stands.
std::string shell_word(const std::string& word) {
    // An empty word must be quoted too, or it would vanish from the command line.
    if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTU"
                                                "VWXYZ0123456789_-./+=:") == std::string::npos)
        return word;
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped one and reopens it: it's becomes 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

SourceOrigin origin_of(const Options& options) {
    SourceOrigin origin;
    origin.font_path = options.input.string();
    if (options.input_is_default)
        origin.font_note =
            "Debian package console-setup-linux; its console fonts are in the "
            "public domain";
    origin.remake_command = "build/trelunax-mkfont --force --display-font-source " +
                            shell_word(options.output.string());
    if (!options.input_is_default)
        origin.remake_command += " --input " + shell_word(options.input.string());
    return origin;
}

void note_missing(const CodeGlyphs& glyphs, std::FILE* notes) {
    if (glyphs.codes_without_glyph.empty()) return;
    std::string codes;
    for (const int code : glyphs.codes_without_glyph) {
        // Room for a space, 0x, four hex digits and the terminator.
        char text[8];
        std::snprintf(text, sizeof text, " 0x%02X", code);
        codes += text;
    }
    std::fprintf(notes, "trelunax-mkfont: the font has no glyph for code%s%s; left blank\n",
                 glyphs.codes_without_glyph.size() > 1 ? "s" : "", codes.c_str());
}

}  // namespace

void make_font(const Options& options, std::FILE* report, std::FILE* notes) {
    // Before any reading, so that an existing file is refused whatever the font.
    refuse_existing(options.output, options.overwrite);
    const ConsoleFont font = parse_console_font(read_font_file(options.input));
    const auto characters = code_page_852_characters();
    const bool source = options.product == Product::display_font_source;
    const CodeGlyphs glyphs =
        glyphs_at_codes(font, characters, source ? display_font_rows : font_file_rows);
    // Comes before the write, so the note appears even when writing then fails.
    note_missing(glyphs, notes);
    if (source) {
        const std::string text = display_font_source(glyphs, characters, origin_of(options));
        write_output_file(
            options.output,
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
            options.overwrite);
    } else {
        write_output_file(options.output, font_file_bytes(glyphs), options.overwrite);
    }
    std::fprintf(report, "trelunax-mkfont: wrote %s from %s\n", options.output.c_str(),
                 options.input.c_str());
}

}  // namespace mkfont
