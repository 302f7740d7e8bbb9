#include <io.h>

#include <csignal>
#include <cstdlib>

#include "platform/headless/run_end.h"

namespace platform::headless {
namespace {

constexpr int end_requests[] = {SIGINT, SIGTERM, SIGBREAK};
volatile std::sig_atomic_t requested = 0;

void note_request(int signal) {
    if (requested != 0) std::_Exit(128 + signal);
    requested = signal;
    // The C runtime takes the handler back before calling it.
    std::signal(signal, note_request);
}

}  // namespace

// A request the parent has the process ignore stays ignored.
void note_end_requests() {
    for (const int signal : end_requests)
        if (std::signal(signal, note_request) == SIG_IGN) std::signal(signal, SIG_IGN);
}

int end_requested() {
    return requested;
}

void end_as_requested(int request) {
    std::_Exit(128 + request);
}

bool standard_output_open() {
    return ::_get_osfhandle(1) != -1;
}

}  // namespace platform::headless
