/*
 * Points the standard error descriptor at the null device and puts a saved duplicate back on
 * destruction.
 */
#include "platform/sdl/standard_error_muted.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform::sdl {

StandardErrorMuted::StandardErrorMuted() : saved_(dup(STDERR_FILENO)) {
    // Text buffered earlier still reaches the real standard error.
    std::fflush(stderr);
    const int null_device = open("/dev/null", O_WRONLY);
    if (null_device < 0) return;
    dup2(null_device, STDERR_FILENO);
    close(null_device);
}

StandardErrorMuted::~StandardErrorMuted() {
    if (saved_ < 0) return;
    // Flushed before the descriptor returns, so muted text stays muted.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

}  // namespace platform::sdl
