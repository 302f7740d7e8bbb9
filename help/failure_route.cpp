/*
 * Catches failures thrown by an activity and, once the route is armed, answers them with the help
 * and exit screen. That screen runs through run_on_failure_route as well, so its own failures come
 * back here.
 */
#include "help/failure_route.h"

#include <new>

#include "automaton/program_state.h"
#include "help/show_help_and_exit.h"
#include "platform/services.h"

namespace help {

void arm_failure_route() {
    automaton::state().failure_route.armed = true;
}

namespace {

void take_failure_route(const platform::Failure& failure) {
    FailureRouteState& route = automaton::state().failure_route;
    if (!route.armed || route.handling) platform::fatal_report(failure);
    // Must be set before the screen starts: a failure inside it then goes to the fatal report
    // instead of starting the screen again.
    route.handling = true;
    run_on_failure_route(show_help_and_exit);
}

}  // namespace

void run_on_failure_route(const std::function<void()>& activity) {
    try {
        activity();
    } catch (const platform::Failure& failure) {
        take_failure_route(failure);
    } catch (const std::bad_alloc&) {
        // Memory exhausted is a failure of the platform like any other.
        take_failure_route(platform::Failure(platform::FailureNumber::out_of_memory));
    }
}

}  // namespace help
