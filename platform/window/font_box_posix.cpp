#include "platform/window/font_box.h"

namespace platform::window {

// The same mend as the terminal's line: the font maker installed beside the program.
std::string font_box_text(const FileFailure& failure, const FontAdvice& advice) {
    const std::string remedy = font_remedy(failure, advice);
    const std::string mend = remedy.empty() ? "" : "In a terminal, " + remedy + ".\n\n";
    return font_box_reason(failure) + "\n\n" + mend + font_box_closing;
}

}  // namespace platform::window
