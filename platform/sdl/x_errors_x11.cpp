#include <X11/Xlib.h>

#include <atomic>

#include "platform/sdl/x_errors.h"

namespace platform::sdl {
namespace {

// Xlib calls its handlers with no word of ours, so what they need lives here.
XErrorHandler handler_before = nullptr;
XIOErrorHandler io_handler_before = nullptr;
std::atomic<bool> passing_over{false};
std::function<void()> last_words;

// Once, whichever end comes first.
void say_last_words() {
    if (!last_words) return;
    const std::function<void()> words = std::move(last_words);
    last_words = nullptr;
    words();
}

int handle_error(Display* display, XErrorEvent* error) {
    if (passing_over.load()) return 0;
    say_last_words();
    return handler_before(display, error);
}

// The server has gone, or closed this client's connection: Xlib ends the process once this
// returns.
int handle_io_error(Display* display) {
    say_last_words();
    return io_handler_before(display);
}

}  // namespace

XErrorHandling::XErrorHandling() {
    passing_over = false;
    // Never null: with no handler set, Xlib gives back its own.
    handler_before = XSetErrorHandler(&handle_error);
    io_handler_before = XSetIOErrorHandler(&handle_io_error);
}

XErrorHandling::~XErrorHandling() {
    XSetErrorHandler(handler_before);
    XSetIOErrorHandler(io_handler_before);
    last_words = nullptr;
    passing_over = false;
}

void XErrorHandling::before_ending(std::function<void()> words) {
    last_words = std::move(words);
}

void XErrorHandling::window_ending() {
    passing_over = true;
}

}  // namespace platform::sdl
