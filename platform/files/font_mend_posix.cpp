/*
 * Words the advice for mending a font as a command to run: the maker named in the FontAdvice, told
 * by --output where the font belongs.
 */
#include "platform/command/command_line.h"
#include "platform/files/font_mend.h"
#include "platform/files/utf8_path.h"

namespace platform {

std::string font_mend(FontMend mend, const std::filesystem::path& font, const FontAdvice& advice) {
    // Starts with its own space, so the pieces join without one: for remake, maker m gives "m
    // --force --output FONT makes a new one".
    const std::string output = " --output " + shell_word(utf8_of(font));
    switch (mend) {
        case FontMend::make:
            return advice.maker + output + " makes one";
        case FontMend::make_aside:
            return "once that is moved aside, " + advice.maker + output + " makes one";
        case FontMend::remake:
            return advice.maker + " --force" + output + " makes a new one";
        case FontMend::remake_whole:
            return advice.maker + " --force" + output + " makes a whole one";
    }
    return "";
}

std::string command_word(std::string_view word) {
    return shell_word(word);
}

std::string_view built_font_words() {
    return "reads the one built with the program";
}

}  // namespace platform
