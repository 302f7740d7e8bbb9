#pragma once
// What a line about a font that cannot be read tells the user to do, as the system the
// program runs on has it: where the font maker comes with the program, its command, quoted as
// the system's shell reads it back; on Windows, which ships no font maker, the font beside
// the programs. One file a system.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/font_location.h"

namespace platform {

enum class FontMend {
    make,          // there is no font: one is made
    make_aside,    // something else has its place: once that is moved aside, one is made
    remake,        // it cannot be read: a new one replaces it
    remake_whole,  // it is cut short: a whole one replaces it
};

std::string font_mend(FontMend mend, const std::filesystem::path& font, const FontAdvice& advice);

// The word as the system's command line reads it back, quoted unless plainly safe.
std::string command_word(std::string_view word);

// After "--folder DIR": what DIR holds, the font built or shipped with the program.
std::string_view built_font_words();

}  // namespace platform
