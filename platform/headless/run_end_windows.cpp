#include <io.h>
#include <windows.h>

#include <csignal>
#include <cstdlib>

#include "platform/headless/run_end.h"

namespace platform::headless {
namespace {

constexpr int end_requests[] = {SIGINT, SIGTERM, SIGBREAK};
volatile std::sig_atomic_t requested = 0;
// When the first request came, in milliseconds since the system started.
volatile ULONGLONG first_request_ms = 0;

void note_request(int signal) {
    // The C runtime takes the handler back before calling it.
    std::signal(signal, note_request);
    if (requested == 0) {
        first_request_ms = ::GetTickCount64();
        requested = signal;
        return;
    }
    if (::GetTickCount64() - first_request_ms >= repeated_request_ms) std::_Exit(128 + signal);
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
