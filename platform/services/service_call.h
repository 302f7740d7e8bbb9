#pragma once
#include "platform/machine.h"

namespace platform {

// Lets the host act at a service call: input, pacing, presenting, scripted triggers.
// A hold that waits to count and a tape being played act first, as the headless runner's
// triggers do.
inline void pass_to_host() {
    Machine& m = machine();
    if (m.now_us >= m.input_due_us) take_due_input();
    if (Host* host = m.host) host->service_call();
}

}  // namespace platform
