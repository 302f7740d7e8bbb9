/*
 * Asks the X server itself for the window's width and height, and gives nothing for a window of
 * another system or a failed query.
 */
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/sdl/shown_size.h"

namespace platform::sdl {

std::optional<ShownSize> shown_window_size(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version first and refuses a structure without it.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return std::nullopt;
    return ShownSize{attributes.width, attributes.height};
}

}  // namespace platform::sdl
