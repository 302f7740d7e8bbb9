#include <X11/Xlib.h>

#include <atomic>

#include "platform/sdl/x_errors.h"

namespace platform::sdl {
namespace {

// Xlib calls its handler with no word of ours, so what it needs lives here.
XErrorHandler handler_before = nullptr;
std::atomic<bool> passing_over{false};

int handle_error(Display* display, XErrorEvent* error) {
    if (passing_over.load()) return 0;
    return handler_before(display, error);
}

}  // namespace

XErrorHandling::XErrorHandling() {
    passing_over = false;
    // Never null: with no handler set, Xlib gives back its own.
    handler_before = XSetErrorHandler(&handle_error);
}

XErrorHandling::~XErrorHandling() {
    XSetErrorHandler(handler_before);
    passing_over = false;
}

void XErrorHandling::window_ending() {
    passing_over = true;
}

}  // namespace platform::sdl
