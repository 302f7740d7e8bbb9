#pragma once
// The desktop message box shown over the help screen when the font cannot be read: whoever
// started the program from a menu or by a double click never sees standard error. The mend
// it gives is the one for the system the program runs on.
#include <string>

#include "platform/files/file_service.h"
#include "platform/files/font_location.h"

namespace platform::window {

inline constexpr const char* font_box_title = "TRELUNAX: the font cannot be read";

std::string font_box_text(const FileFailure& failure, const FontAdvice& advice);

// The box's first paragraph and its last, the same on every system.
std::string font_box_reason(const FileFailure& failure);
inline constexpr const char* font_box_closing =
    "The help screen is shown instead; any key ends the program.";

}  // namespace platform::window
