/*
 * Passes a hang-up on as SIGTERM raised within the process, so one handler serves both; SIGHUP is
 * looked up first and left alone if ignored.
 */
#include <csignal>

#include "platform/sdl/hang_up.h"

namespace platform::sdl {
namespace {

void terminate_instead(int) {
    std::raise(SIGTERM);
}

}  // namespace

void end_on_hang_up_as_on_terminate() {
    struct sigaction before {};
    if (::sigaction(SIGHUP, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = terminate_instead;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGHUP, &action, nullptr);
}

}  // namespace platform::sdl
