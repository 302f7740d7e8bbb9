// Loaded into the window program by LD_PRELOAD: the last wake-up message SDL sent to a window
// (a ClientMessage with no event mask) is sent once more right after that window is
// destroyed, as the X server may take a late one, and the file named by
// TRELUNAX_LATE_WAKE_UP_MARK says it was.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>
#include <fstream>

namespace {

constexpr int wake_up_format = 8;

using SendEvent = Status (*)(Display*, Window, Bool, long, XEvent*);
using DestroyWindow = int (*)(Display*, Window);

template <typename Function>
Function next_definition(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

Display* wake_up_display = nullptr;
Window wake_up_window = 0;
XEvent wake_up{};

}  // namespace

extern "C" Status XSendEvent(Display* display, Window window, Bool propagate, long mask,
                             XEvent* event) {
    static const auto send = next_definition<SendEvent>("XSendEvent");
    if (event->type == ClientMessage && event->xclient.format == wake_up_format &&
        mask == NoEventMask) {
        wake_up_display = display;
        wake_up_window = window;
        wake_up = *event;
    }
    return send(display, window, propagate, mask, event);
}

extern "C" int XDestroyWindow(Display* display, Window window) {
    static const auto destroy = next_definition<DestroyWindow>("XDestroyWindow");
    static const auto send = next_definition<SendEvent>("XSendEvent");
    const int result = destroy(display, window);
    if (wake_up_display != nullptr && window == wake_up_window) {
        XSync(display, False);  // the window is gone before the message is sent
        send(wake_up_display, wake_up_window, False, NoEventMask, &wake_up);
        XFlush(wake_up_display);
        if (const char* mark = std::getenv("TRELUNAX_LATE_WAKE_UP_MARK"))
            std::ofstream(mark) << "sent\n";
    }
    return result;
}
