/*
 * Supplies the help's folder and font wording for systems using the XDG folders; the views point
 * at string literals, so they stay valid throughout the run, and the Windows file must define the
 * same functions.
 */
#include "platform/window/usage_words.h"

namespace platform::window {

std::string_view pictures_folder_words() {
    return "the pictures folder (XDG_PICTURES_DIR, else the home folder)";
}

std::string_view kept_runs_folder_words() {
    return "$XDG_STATE_HOME/trelunax, else ~/.local/state/trelunax";
}

std::string_view font_words() {
    return "The font: fonty/kamenic8.fon below the working folder (or DIR), names in any case, "
           "256 records of 16 bytes; trelunax-mkfont makes one. With no fonty folder in the "
           "working folder, an installed trelunax reads the font installed with it. Without a "
           "font the help screen shows at once.";
}

}  // namespace platform::window
