#include "platform/files/font_mend.h"

namespace platform {

// Windows ships no font maker: the font comes in the fonty folder of the zip and the
// installer, beside the programs.
std::string font_mend(FontMend mend, const std::filesystem::path&, const FontAdvice&) {
    constexpr const char* copy =
        "the fonty folder of the zip TRELUNAX came in holds one to copy "
        "there, or installing TRELUNAX again puts one beside the programs";
    switch (mend) {
        case FontMend::make:
        case FontMend::remake:
        case FontMend::remake_whole:
            return copy;
        case FontMend::make_aside:
            return std::string("once that is moved aside, ") + copy;
    }
    return "";
}

// Quoted as the command prompt reads a word back: in double quotes when it holds a space or
// a character the prompt gives a meaning to; a path holds no double quote.
std::string command_word(std::string_view word) {
    if (!word.empty() && word.find_first_of(" \t&|<>^()%!,;=\"") == std::string_view::npos)
        return std::string(word);
    return "\"" + std::string(word) + "\"";
}

std::string_view built_font_words() {
    return "reads the one beside the programs";
}

}  // namespace platform
