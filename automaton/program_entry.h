#pragma once
#include <cstdint>

#include "platform/host.h"

namespace automaton {

// Runs the whole program on this host, its clock starting at this time of day; returns the
// exit status.
int run_program(platform::Host& host, std::int32_t time_of_day_cs);

}  // namespace automaton
