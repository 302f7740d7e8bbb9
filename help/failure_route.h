#pragma once
// The failure route: once armed, a failure abandons whatever runs and leads to the help and
// exit screen; before that, or while one is being handled, it ends in the fatal report.
#include <functional>

namespace help {

struct FailureRouteState {
    bool armed = false;
    bool handling = false;
};

void arm_failure_route();

// Runs the activity; the one place where failures are caught.
void run_on_failure_route(const std::function<void()>& activity);

}  // namespace help
