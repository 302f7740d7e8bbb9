#include <cmath>

#include "platform/machine.h"
#include "platform/services.h"
#include "platform/services/service_call.h"

namespace platform {
namespace {

void plot(VgaAdapter& adapter, int x, int y, int colour) {
    if (adapter.on_screen(x, y)) adapter.set_pixel(x, y, colour);
}

void plot_octants(VgaAdapter& adapter, Point c, int dx, int dy, int colour) {
    plot(adapter, c.x + dx, c.y + dy, colour);
    plot(adapter, c.x - dx, c.y + dy, colour);
    plot(adapter, c.x + dx, c.y - dy, colour);
    plot(adapter, c.x - dx, c.y - dy, colour);
    plot(adapter, c.x + dy, c.y + dx, colour);
    plot(adapter, c.x - dy, c.y + dx, colour);
    plot(adapter, c.x + dy, c.y - dx, colour);
    plot(adapter, c.x - dy, c.y - dx, colour);
}

}  // namespace

// Square pixels in both modes' 640-wide grid at 480 lines: a true circle, drawn by the
// midpoint method so the outline is closed and 8-connected.
void circle(Point centre, float radius, int colour) {
    pass_to_host();
    VgaAdapter& adapter = machine().adapter;
    const int r = static_cast<int>(std::nearbyint(radius));
    if (r < 0) throw Failure(FailureNumber::illegal_function_call);
    int dx = r;
    int dy = 0;
    int error = 1 - r;
    while (dx >= dy) {
        plot_octants(adapter, centre, dx, dy, colour);
        ++dy;
        if (error < 0) {
            error += 2 * dy + 1;
        } else {
            --dx;
            error += 2 * (dy - dx) + 1;
        }
    }
}

}  // namespace platform
