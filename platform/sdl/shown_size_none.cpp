#include "platform/sdl/shown_size.h"

namespace platform::sdl {

// Windows gives a full-screen window the whole screen itself.
std::optional<ShownSize> shown_window_size(SDL_Window*) {
    return std::nullopt;
}

}  // namespace platform::sdl
