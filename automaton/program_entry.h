#pragma once
// Start-up and the entry, platform::run_program (platform/program.h), which the hosts call.

namespace automaton {

// Sets the 640 x 480 mode, draws the opening picture, arms the failure route, loads the
// font table and sets the state.
void start_up();

}  // namespace automaton
