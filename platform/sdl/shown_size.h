#pragma once
// The size the window system has really given a window. SDL takes a full-screen request as
// granted at once; a window manager that refuses it (or none at all) leaves the window as it
// was, while SDL's surface has the desktop's size, so a picture fitted to that surface is
// drawn off centre and cut off.
#include <SDL.h>

#include <optional>

namespace platform::sdl {

struct ShownSize {
    int width;
    int height;
};

// Nothing where the system has no such difference, or will not say.
std::optional<ShownSize> shown_window_size(SDL_Window* window);

}  // namespace platform::sdl
