#pragma once
// The terminal the program was started from closing. One file per system.

namespace platform::sdl {

// From now on the terminal closing ends the program as a terminate request does, through
// SDL's own handling of that (a quit event), so that the program ends its usual way and an
// open recording is finished. Called once SDL's video has started; a hang-up the program
// was started to ignore (nohup) stays ignored.
void end_on_hang_up_as_on_terminate();

}  // namespace platform::sdl
