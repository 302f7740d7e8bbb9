#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include "platform/headless/run_end.h"

namespace platform::headless {
namespace {

constexpr int end_requests[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t requested = 0;
// When the first request came, in milliseconds of the monotonic clock.
volatile std::sig_atomic_t first_request_ms = 0;

// clock_gettime may be called in a signal handler; the milliseconds wrap within a few weeks,
// which the difference below survives.
std::sig_atomic_t monotonic_ms() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::sig_atomic_t>(now.tv_sec * 1000 + now.tv_nsec / 1'000'000);
}

void note_request(int signal) {
    if (requested == 0) {
        first_request_ms = monotonic_ms();
        requested = signal;
        return;
    }
    if (static_cast<unsigned>(monotonic_ms() - first_request_ms) < repeated_request_ms) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

// A request the parent has the process ignore (nohup's hang-up) stays ignored.
void note_end_requests() {
    struct sigaction action {};
    action.sa_handler = note_request;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : end_requests) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
}

int end_requested() {
    return requested;
}

void end_as_requested(int request) {
    std::signal(request, SIG_DFL);
    std::raise(request);
    // A request the process blocks or ignores by its parent's wish still ends it.
    ::_exit(128 + request);
}

bool standard_output_open() {
    return ::fcntl(STDOUT_FILENO, F_GETFD) != -1;
}

}  // namespace platform::headless
