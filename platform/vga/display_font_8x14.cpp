// Placeholder: replaced by the generated font.
#include "platform/vga/display_font.h"

namespace platform {

const DisplayFont display_font_8x14 = {};

}  // namespace platform
