/*
 * Changes the display mode, resets the text position and foreground, then tells the host if there
 * is one; asking for the mode in force changes nothing.
 */
#include "platform/machine.h"
#include "platform/services.h"
#include "platform/services/service_call.h"

namespace platform {

void set_mode(VideoMode mode) {
    pass_to_host();
    Machine& m = machine();
    if (m.adapter.mode() == mode) return;
    m.adapter.set_mode(mode);
    m.text = TextPosition{};
    m.text_foreground = 7;
    if (m.host) m.host->mode_set(mode);
}

}  // namespace platform
