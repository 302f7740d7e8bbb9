#pragma once

namespace automaton {

// The passes of the growing pattern and the visits to editor mode; it ends only through the
// help and exit screen.
[[noreturn]] void run_main_loop();

// One pass: the key action, the delay loop, one growth step and the next key read.
void run_pass();

}  // namespace automaton
