#pragma once
// The tool's command line.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/files/whole_file.h"

namespace mkfont {

// Shared with the programs' own file writing; the tool uses the enum only, not the code.
using platform::Overwrite;

enum class Product { font_file, display_font_source, kept_font_source };
enum class LackingLetters { refuse, accept };

// A font to take glyphs from where the first lacks them; one without a Unicode table is read
// as laid out in `code_page` (an iconv name), when one is given.
struct FallbackFont {
    std::filesystem::path path;
    std::string code_page;
};

struct Options {
    Product product = Product::font_file;
    std::filesystem::path input;
    std::filesystem::path output;
    bool input_is_default = true;
    std::vector<FallbackFont> fallbacks;
    bool fallbacks_are_default = true;
    Overwrite overwrite = Overwrite::never;
    LackingLetters lacking_letters = LackingLetters::refuse;
    // Lists where each glyph not of the input font came from.
    bool verbose = false;
    bool show_usage = false;
    bool show_version = false;
};

inline constexpr const char* default_font_file_input = "/usr/share/consolefonts/Uni2-VGA8.psf.gz";
inline constexpr const char* default_display_font_input =
    "/usr/share/consolefonts/Uni2-VGA14.psf.gz";
inline constexpr const char* default_font_file_output = "fonty/kamenic8.fon";
// The PC's own 8 x 8 shapes, double box lines and all; Debian package console-data.
inline constexpr const char* default_fallback_font = "/usr/share/consolefonts/cp850-8x8.psf.gz";
inline constexpr const char* default_fallback_code_page = "CP850";

// The arguments after the program's name; a platform::UsageError for what it does not
// understand.
Options parse_options(std::span<const char* const> arguments);

std::string usage_text();

}  // namespace mkfont
