#pragma once
// The display's 8 x 14 font as a C++ source file of the program.
#include <string>

#include "tools/mkfont/glyph_layout.h"

namespace mkfont {

struct SourceOrigin {
    std::string font_path;       // where the glyphs come from
    std::string font_note;       // what is known of that font, or empty
    std::string remake_command;  // the command line that writes this file again
};

std::string display_font_source(const CodeGlyphs& glyphs,
                                const std::array<char32_t, code_count>& characters,
                                const SourceOrigin& origin);

}  // namespace mkfont
