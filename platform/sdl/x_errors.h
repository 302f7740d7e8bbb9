#pragma once
// How X errors end the program. Made before SDL starts its video: SDL hands every error on to
// the handler it found then, and puts that one back before it closes its connections to the X
// server, so this one also has the last word as the window ends. One at a time: Xlib keeps
// one handler for the whole process.
#include <functional>

namespace platform::sdl {

class XErrorHandling {
  public:
    // An error ends the program, as Xlib's own handler does, and so does the loss of the
    // connection to the X server.
    XErrorHandling();
    // The handlers before are back.
    ~XErrorHandling();
    XErrorHandling(const XErrorHandling&) = delete;
    XErrorHandling& operator=(const XErrorHandling&) = delete;

    // What must be done before an error or the lost connection ends the program (a
    // recording finished); it must not ask the X server for anything.
    void before_ending(std::function<void()> last_words);

    // From now on errors are passed over. SDL wakes its own event wait with messages to the
    // window sent on a second connection, and the server may take one after the window has
    // gone; that error comes back when SDL closes the connection, though all went well.
    void window_ending();
};

}  // namespace platform::sdl
