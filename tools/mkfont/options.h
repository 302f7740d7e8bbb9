#pragma once
// The tool's command line.
#include <filesystem>
#include <span>
#include <string>

#include "tools/mkfont/output_file.h"

namespace mkfont {

enum class Product { font_file, display_font_source };

struct Options {
    Product product = Product::font_file;
    std::filesystem::path input;
    std::filesystem::path output;
    bool input_is_default = true;
    Overwrite overwrite = Overwrite::refuse;
    bool show_usage = false;
};

inline constexpr const char* default_font_file_input = "/usr/share/consolefonts/Uni2-VGA8.psf.gz";
inline constexpr const char* default_display_font_input =
    "/usr/share/consolefonts/Uni2-VGA14.psf.gz";
inline constexpr const char* default_font_file_output = "fonty/kamenic8.fon";

// The arguments after the program's name; a Refusal for what it does not understand.
Options parse_options(std::span<const char* const> arguments);

std::string usage_text();

}  // namespace mkfont
