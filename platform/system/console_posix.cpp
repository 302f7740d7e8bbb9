/*
 * Arguments pass through unchanged and the console steps do nothing here. Muting points the
 * standard error descriptor at /dev/null, while a duplicate keeps the old target for restoring.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/system/console.h"

namespace platform::system {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void raw_standard_output() {}

void reach_parent_console() {}

void utf8_console() {}

int mute_standard_error() {
    const int saved = ::dup(STDERR_FILENO);
    // Text still buffered belongs to the old target, so it leaves before the switch.
    std::fflush(stderr);
    const int null_device = ::open("/dev/null", O_WRONLY);
    if (null_device < 0) return saved;
    ::dup2(null_device, STDERR_FILENO);
    ::close(null_device);
    return saved;
}

void restore_standard_error(int saved) {
    if (saved < 0) return;
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
}

}  // namespace platform::system
