// trelunax-mkfont: makes TRELUNAX's font file, or the display font's source, from a console
// font.
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/command/command_line.h"
#include "platform/files/whole_file.h"
#include "platform/version.h"
#include "tools/mkfont/code_page.h"
#include "tools/mkfont/console_font.h"
#include "tools/mkfont/font_file.h"
#include "tools/mkfont/glyph_layout.h"
#include "tools/mkfont/kept_font.h"
#include "tools/mkfont/options.h"
#include "tools/mkfont/refusal.h"

namespace mkfont {
namespace {

// A write that fails; what was there before is left as it was.
class WriteFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& why) {
    throw WriteFailure("cannot write " + path.string() + ": " + why);
}

[[noreturn]] void refuse_replacing(const std::filesystem::path& path) {
    throw Refusal(path.string() + " exists; --force replaces it");
}

// A WriteFailure when there is something in the file's place that is never replaced (a
// folder, a device...), as for any target that cannot be written; a Refusal when there is
// anything at all, even a dangling link, and overwrite is Overwrite::never.
void refuse_existing(const std::filesystem::path& path, Overwrite overwrite) {
    if (const std::string reason = platform::unreplaceable_reason(path); !reason.empty())
        throw WriteFailure("cannot replace " + path.string() + ": " + reason);
    std::error_code error;
    if (overwrite == Overwrite::never && std::filesystem::symlink_status(path, error).type() !=
                                             std::filesystem::file_type::not_found)
        refuse_replacing(path);
}

// Creates the folders on the way, then the file, whole: its bytes go to a file beside it that
// takes its name once complete, so that a failed write leaves the old file. A link in its
// place is replaced, not followed. A Refusal as above, a WriteFailure when the system will not
// have it.
void write_output_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       Overwrite overwrite) {
    refuse_existing(path, overwrite);
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error) fail(path, error.message());
    const platform::WriteResult result =
        platform::write_whole_file(path, overwrite, [bytes](std::FILE* out) {
            return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        });
    // A file that appeared meanwhile stays as it was.
    if (result.outcome == platform::WriteOutcome::name_taken) refuse_replacing(path);
    if (result.outcome == platform::WriteOutcome::failed) fail(path, result.reason);
}

SourceOrigin origin_of(const Options& options) {
    SourceOrigin origin;
    origin.font_path = options.input.string();
    if (options.input_is_default)
        origin.font_note =
            "Debian package console-setup-linux; its console fonts are in the "
            "public domain";
    const char* option = options.product == Product::display_font_source ? "--display-font-source "
                                                                         : "--kept-font-source ";
    origin.remake_command = std::string("build/trelunax-mkfont --force ") + option +
                            platform::shell_word(options.output.string());
    if (!options.input_is_default)
        origin.remake_command += " --input " + platform::shell_word(options.input.string());
    return origin;
}

std::string characters_at(const std::vector<int>& codes, const CodeCharacters& characters,
                          const char* separator) {
    std::string text;
    for (const int code : codes) {
        if (!text.empty()) text += separator;
        text += characters[code] ? character_at_code(characters[code], code)
                                 : "code " + std::to_string(code);
    }
    return text;
}

NamedFont read_font(const std::filesystem::path& path, const CodeCharacters* layout) {
    return {path.string(), parse_console_font(read_font_file(path), layout)};
}

// The fallback fonts the user named must be usable; a default one may be missing, which
// leaves what only it has to the rule or blank.
std::vector<NamedFont> fallback_fonts(const Options& options, int rows, std::FILE* notes) {
    std::vector<NamedFont> fonts;
    for (const FallbackFont& fallback : options.fallbacks) {
        try {
            CodeCharacters layout{};
            if (!fallback.code_page.empty()) layout = code_page_characters(fallback.code_page);
            NamedFont font =
                read_font(fallback.path, fallback.code_page.empty() ? nullptr : &layout);
            check_glyph_size(font, rows);
            fonts.push_back(std::move(font));
        } catch (const Refusal& refusal) {
            if (!options.fallbacks_are_default)
                throw Refusal(std::string(refusal.what()) +
                              " (--no-fallback takes the glyphs from the input font alone)");
            std::fprintf(notes, "trelunax-mkfont: no fallback font: %s\n", refusal.what());
        }
    }
    return fonts;
}

void refuse_lacking_letters(const CodeGlyphs& glyphs, const CodeCharacters& characters,
                            const Options& options) {
    std::vector<int> lacking;
    const auto& own = glyphs.codes_from_font.front();
    for (int code = 1; code < code_count; ++code)
        if (is_letter(characters[code]) && std::find(own.begin(), own.end(), code) == own.end())
            lacking.push_back(code);
    if (lacking.empty() || options.lacking_letters == LackingLetters::accept) return;
    throw Refusal(options.input.string() + " lacks " + std::to_string(lacking.size()) +
                  " letters of code page 852: " + characters_at(lacking, characters, "; ") +
                  " (--force takes them from the fallback fonts or leaves them blank)");
}

// Where glyphs came from is told only when asked for; glyphs left blank always.
void note_sources(const CodeGlyphs& glyphs, std::span<const NamedFont> fonts,
                  const CodeCharacters& characters, const Options& options, std::FILE* notes) {
    for (std::size_t font = 1; options.verbose && font < fonts.size(); ++font)
        if (!glyphs.codes_from_font[font].empty())
            std::fprintf(notes, "trelunax-mkfont: from %s: %s\n", fonts[font].name.c_str(),
                         characters_at(glyphs.codes_from_font[font], characters, "; ").c_str());
    if (options.verbose && !glyphs.codes_drawn.empty())
        std::fprintf(notes, "trelunax-mkfont: drawn by rule: %s\n",
                     characters_at(glyphs.codes_drawn, characters, "; ").c_str());
    if (!glyphs.codes_without_glyph.empty())
        std::fprintf(notes, "trelunax-mkfont: no glyph for %s; left blank\n",
                     characters_at(glyphs.codes_without_glyph, characters, "; ").c_str());
}

// Where the default console font is not installed (a system other than Debian), the font
// file is the one kept in the tool, with its blank glyphs told as a made one's are.
bool use_kept_font(const Options& options) {
    std::error_code error;
    return options.product == Product::font_file && options.input_is_default &&
           !std::filesystem::exists(options.input, error);
}

void write_kept_font(const Options& options, std::FILE* report, std::FILE* notes) {
    CodeGlyphs glyphs;
    std::vector<std::uint8_t> blank(kept_glyph_rows, 0);
    const auto characters = code_page_characters(program_code_page);
    for (int code = 0; code < code_count; ++code) {
        const auto& rows = kept_font[code];
        glyphs.rows.emplace_back(rows.begin(), rows.end());
        const char32_t character = characters[code];
        if (code && glyphs.rows.back() == blank && character != U' ' && character != U'\u00A0')
            glyphs.codes_without_glyph.push_back(code);
    }
    write_output_file(options.output, font_file_bytes(glyphs), options.overwrite);
    note_sources(glyphs, {}, characters, options, notes);
    std::fprintf(report,
                 "trelunax-mkfont: wrote %s from the font kept in trelunax-mkfont (no %s)\n",
                 options.output.c_str(), options.input.c_str());
}

// One run of the tool: read the console font, lay it out, write the product. What it wrote goes
// to `report`, what it noticed to `notes`; a Refusal or WriteFailure when it writes nothing.
void make_font(const Options& options, std::FILE* report, std::FILE* notes) {
    // Before any reading, so that an existing file is refused whatever the font.
    refuse_existing(options.output, options.overwrite);
    if (use_kept_font(options)) return write_kept_font(options, report, notes);
    const auto characters = code_page_characters(program_code_page);
    const bool display = options.product == Product::display_font_source;
    const int rows = display ? display_font_rows : font_file_rows;
    std::vector<NamedFont> fonts = {read_font(options.input, nullptr)};
    check_glyph_size(fonts.front(), rows);
    // The display font keeps the input font's shapes as they are; the font file and the kept
    // font take only a glyph of each character's own.
    const GlyphChoice choice = display ? GlyphChoice::first_named : GlyphChoice::own_shape;
    if (!display) {
        const auto own = glyphs_at_codes(fonts, characters, rows, choice);
        refuse_lacking_letters(own, characters, options);
        for (auto& fallback : fallback_fonts(options, rows, notes))
            fonts.push_back(std::move(fallback));
    }
    const CodeGlyphs glyphs = glyphs_at_codes(fonts, characters, rows, choice);
    note_sources(glyphs, fonts, characters, options, notes);
    if (options.product == Product::font_file) {
        write_output_file(options.output, font_file_bytes(glyphs), options.overwrite);
    } else {
        const std::string text = display
                                     ? display_font_source(glyphs, characters, origin_of(options))
                                     : kept_font_source(glyphs, characters, origin_of(options));
        write_output_file(
            options.output,
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
            options.overwrite);
    }
    std::fprintf(report, "trelunax-mkfont: wrote %s from %s\n", options.output.c_str(),
                 options.input.c_str());
}

}  // namespace
}  // namespace mkfont

namespace {

constexpr int exit_written = 0;
constexpr int exit_write_failed = 1;
constexpr int exit_refused = 2;

}  // namespace

int main(int argc, char** argv) {
    try {
        const auto options = mkfont::parse_options(
            std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
        if (options.show_usage)
            return platform::print_answer("trelunax-mkfont", mkfont::usage_text())
                       ? exit_written
                       : exit_write_failed;
        if (options.show_version)
            return platform::print_answer("trelunax-mkfont", std::string("trelunax-mkfont ") +
                                                                 platform::program_version + "\n")
                       ? exit_written
                       : exit_write_failed;
        mkfont::make_font(options, stdout, stderr);
        return exit_written;
    } catch (const platform::UsageError& error) {
        std::fprintf(stderr, "%s\n",
                     platform::usage_error_line("trelunax-mkfont", error.what()).c_str());
        return platform::usage_error_status;
    } catch (const mkfont::Refusal& refusal) {
        std::fprintf(stderr, "trelunax-mkfont: %s\n", refusal.what());
        return exit_refused;
    } catch (const mkfont::WriteFailure& failure) {
        std::fprintf(stderr, "trelunax-mkfont: %s\n", failure.what());
        return exit_write_failed;
    }
}
