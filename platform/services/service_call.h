#pragma once
#include "platform/machine.h"

namespace platform {

// Lets the host act at a service call: input, pacing, presenting, scripted triggers.
inline void pass_to_host() {
    if (Host* host = machine().host) host->service_call();
}

}  // namespace platform
