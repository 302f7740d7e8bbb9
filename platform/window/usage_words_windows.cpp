#include "platform/window/usage_words.h"

namespace platform::window {

std::string_view pictures_folder_words() {
    return "your Pictures folder";
}

std::string_view kept_runs_folder_words() {
    return "trelunax in your local application data folder, %LOCALAPPDATA%";
}

// Windows ships no font maker: the font comes in the fonty folder beside trelunax.exe.
std::string_view font_words() {
    return "The font: fonty\\kamenic8.fon in the folder trelunax is started in (or DIR), names "
           "in any case, 256 records of 16 bytes; with no fonty folder there, the one beside "
           "trelunax.exe, as the zip and the installer put it. Without a font the help screen "
           "shows at once.";
}

}  // namespace platform::window
