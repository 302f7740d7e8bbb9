#include "platform/files/program_folder.h"
#include "platform/files/utf8_path.h"
#include "platform/window/font_box.h"

namespace platform::window {

// Windows ships no font maker: the font comes in the fonty folder beside trelunax.exe, from
// the zip or the installer.
std::string font_box_text(const FileFailure& failure, const FontAdvice&) {
    const auto programs = program_folder();
    const std::string beside =
        programs ? " (" + utf8_of(*programs / "fonty" / "kamenic8.fon") + ")" : std::string();
    return font_box_reason(failure) +
           "\n\nTRELUNAX reads its font from the fonty folder beside trelunax.exe" + beside +
           ". Copy the fonty folder there from the zip TRELUNAX came in, or install TRELUNAX "
           "again.\n\n" +
           font_box_closing;
}

}  // namespace platform::window
