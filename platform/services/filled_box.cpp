/*
 * Fills the box between two opposite corners, given in either order, edges included and clipped to
 * the screen.
 */
#include <algorithm>

#include "platform/machine.h"
#include "platform/services.h"
#include "platform/services/service_call.h"

namespace platform {

void filled_box(Point corner1, Point corner2, int colour) {
    pass_to_host();
    VgaAdapter& adapter = machine().adapter;
    // Corners at x 700 and 800 give left 700 and right 639, so nothing is drawn.
    const int left = std::max(std::min(corner1.x, corner2.x), 0);
    const int right = std::min(std::max(corner1.x, corner2.x), screen_width - 1);
    const int top = std::max(std::min(corner1.y, corner2.y), 0);
    const int bottom = std::min(std::max(corner1.y, corner2.y), adapter.height() - 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) adapter.set_pixel(x, y, colour);
}

}  // namespace platform
