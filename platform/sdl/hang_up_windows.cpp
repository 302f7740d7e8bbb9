#include "platform/sdl/hang_up.h"

namespace platform::sdl {

// Windows has no hang-up: a console closing ends the process through SDL's own handling.
void end_on_hang_up_as_on_terminate() {}

}  // namespace platform::sdl
