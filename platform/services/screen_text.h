#pragma once
// The screen as text: the characters it shows, in UTF-8, for a user to keep or paste
// elsewhere.
#include <string>

#include "platform/machine.h"

namespace platform {

// Each line ended by a line feed. In the 640 x 480 mode (and before any mode) the program's
// 60 rows of 80 cells, each code by code page 852, a cell never written a space: the opening
// picture is drawn, not written, and leaves no mark. In the 640 x 350 mode the lines the text
// service printed, as the screen shows them: their trailing spaces and the empty rows after
// the last left out.
std::string screen_text(const Machine& m);

}  // namespace platform
