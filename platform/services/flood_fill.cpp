/*
 * Fills an area from a stack of waiting points instead of by recursion, so its size does not
 * deepen the call stack. Neighbours are pushed unchecked and tested when popped, so a point may
 * wait more than once.
 */
#include <vector>

#include "platform/machine.h"
#include "platform/services.h"
#include "platform/services/service_call.h"

namespace platform {

// Fills the 4-connected area around the start whose pixels are not the border colour.
void flood_fill(Point start, int fill_colour, int border_colour) {
    pass_to_host();
    VgaAdapter& adapter = machine().adapter;
    if (!adapter.on_screen(start.x, start.y)) throw Failure(FailureNumber::illegal_function_call);
    const int height = adapter.height();
    std::vector<bool> visited(static_cast<std::size_t>(screen_width) * height);
    std::vector<Point> pending{start};
    auto index = [](int x, int y) { return static_cast<std::size_t>(y) * screen_width + x; };
    while (!pending.empty()) {
        const Point p = pending.back();
        pending.pop_back();
        // The screen test must come first: (640, 0) would share its index with (0, 1).
        if (!adapter.on_screen(p.x, p.y) || visited[index(p.x, p.y)]) continue;
        // Without this mark, filled pixels would keep pushing each other and the loop would not
        // end when the fill and border colours differ.
        visited[index(p.x, p.y)] = true;
        if (adapter.pixel(p.x, p.y) == border_colour) continue;
        adapter.set_pixel(p.x, p.y, fill_colour);
        pending.push_back({p.x + 1, p.y});
        pending.push_back({p.x - 1, p.y});
        pending.push_back({p.x, p.y + 1});
        pending.push_back({p.x, p.y - 1});
    }
}

}  // namespace platform
