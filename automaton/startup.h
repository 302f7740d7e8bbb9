#pragma once

namespace automaton {

// Sets the 640 x 480 mode, draws the opening picture, arms the failure route, loads the
// font table and sets the state.
void start_up();

}  // namespace automaton
