#include "platform/sdl/x_errors.h"

// A system whose windows are not drawn by an X server has no X errors to handle.
namespace platform::sdl {

XErrorHandling::XErrorHandling() = default;

XErrorHandling::~XErrorHandling() = default;

void XErrorHandling::before_ending(std::function<void()>) {}

void XErrorHandling::window_ending() {}

}  // namespace platform::sdl
