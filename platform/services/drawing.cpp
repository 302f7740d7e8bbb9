// The graphics services: the display mode, boxes, circles, flood fills and saved blocks of pixels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/machine.h"
#include "platform/services.h"
#include "platform/services/service_call.h"

namespace platform {

void set_mode(VideoMode mode) {
    pass_to_host();
    Machine& m = machine();
    if (m.adapter.mode() == mode) return;
    m.adapter.set_mode(mode);
    m.text = TextPosition{};
    m.text_cells = TextCells{};
    m.text_foreground = colour::light_grey;
    if (m.host) m.host->mode_set(mode);
}

void filled_box(Point corner1, Point corner2, int colour) {
    pass_to_host();
    VgaAdapter& adapter = machine().adapter;
    const int left = std::max(std::min(corner1.x, corner2.x), 0);
    const int right = std::min(std::max(corner1.x, corner2.x), screen_width - 1);
    const int top = std::max(std::min(corner1.y, corner2.y), 0);
    const int bottom = std::min(std::max(corner1.y, corner2.y), adapter.height() - 1);
    for (int y = top; y <= bottom; ++y) adapter.set_pixels(left, right, y, colour);
}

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

// Fills the 4-connected area around the start whose pixels are not the border colour, a run
// of a line at a time: the runs waiting to be filled stay few, where single pixels waiting
// took a megabyte for a screen-sized area.
void flood_fill(Point start, int fill_colour, int border_colour) {
    pass_to_host();
    VgaAdapter& adapter = machine().adapter;
    if (!adapter.on_screen(start.x, start.y)) throw Failure(FailureNumber::illegal_function_call);
    const int height = adapter.height();
    std::vector<bool> filled(static_cast<std::size_t>(screen_width) * height);
    auto index = [](int x, int y) { return static_cast<std::size_t>(y) * screen_width + x; };
    // Pixels not yet filled keep their own colour, so whether a pixel belongs to the area
    // never depends on the order of filling.
    auto fillable = [&](int x, int y) {
        return !filled[index(x, y)] && adapter.pixel(x, y) != border_colour;
    };
    std::vector<Point> seeds{start};
    while (!seeds.empty()) {
        const Point seed = seeds.back();
        seeds.pop_back();
        if (!fillable(seed.x, seed.y)) continue;
        int left = seed.x;
        while (left > 0 && fillable(left - 1, seed.y)) --left;
        int right = seed.x;
        while (right < screen_width - 1 && fillable(right + 1, seed.y)) ++right;
        for (int x = left; x <= right; ++x) filled[index(x, seed.y)] = true;
        adapter.set_pixels(left, right, seed.y, fill_colour);
        // A seed at the start of each fillable run above and below.
        for (const int y : {seed.y - 1, seed.y + 1}) {
            if (y < 0 || y >= height) continue;
            for (int x = left; x <= right; ++x)
                if (fillable(x, y) && (x == left || !fillable(x - 1, y))) seeds.push_back({x, y});
        }
    }
}

namespace {

constexpr std::size_t header_bytes = 4;

struct Block {
    int left, top, width, height;
    int bytes_per_plane_line() const { return (width + 7) / 8; }
    std::size_t size() const {
        return header_bytes +
               static_cast<std::size_t>(height) * plane_count * bytes_per_plane_line();
    }
};

Block block_between(Point a, Point b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, std::max(a.x, b.x) - left + 1, std::max(a.y, b.y) - top + 1};
}

bool inside_screen(const VgaAdapter& adapter, const Block& block) {
    return adapter.on_screen(block.left, block.top) &&
           adapter.on_screen(block.left + block.width - 1, block.top + block.height - 1);
}

}  // namespace

// Layout: width and height as 16-bit words, then for each line the bits of plane 0, 1, 2
// and 3 in turn, leftmost pixel in bit 7 of the first byte.
void save_block(Point corner1, Point corner2, std::span<std::int16_t> buffer) {
    pass_to_host();
    const VgaAdapter& adapter = machine().adapter;
    const Block block = block_between(corner1, corner2);
    if (!inside_screen(adapter, block) || buffer.size_bytes() < block.size())
        throw Failure(FailureNumber::illegal_function_call);
    auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.data());
    buffer[0] = static_cast<std::int16_t>(block.width);
    buffer[1] = static_cast<std::int16_t>(block.height);
    std::uint8_t* out = bytes + header_bytes;
    const int line_bytes = block.bytes_per_plane_line();
    for (int y = 0; y < block.height; ++y) {
        for (int p = 0; p < plane_count; ++p, out += line_bytes) {
            std::memset(out, 0, static_cast<std::size_t>(line_bytes));
            for (int x = 0; x < block.width; ++x)
                if ((adapter.pixel(block.left + x, block.top + y) >> p) & 1)
                    out[x / 8] |= 0x80 >> (x % 8);
        }
    }
}

// A plain copy: every saved pixel replaces the one on the screen, in all four planes.
void restore_block(Point top_left, std::span<const std::int16_t> buffer) {
    pass_to_host();
    VgaAdapter& adapter = machine().adapter;
    if (buffer.size_bytes() < header_bytes) throw Failure(FailureNumber::illegal_function_call);
    const Block block{top_left.x, top_left.y, buffer[0], buffer[1]};
    if (block.width < 1 || block.height < 1 || !inside_screen(adapter, block) ||
        buffer.size_bytes() < block.size())
        throw Failure(FailureNumber::illegal_function_call);
    const auto* in = reinterpret_cast<const std::uint8_t*>(buffer.data()) + header_bytes;
    const int line_bytes = block.bytes_per_plane_line();
    for (int y = 0; y < block.height; ++y, in += plane_count * line_bytes) {
        for (int x = 0; x < block.width; ++x) {
            int colour = 0;
            for (int p = 0; p < plane_count; ++p)
                colour |= ((in[p * line_bytes + x / 8] >> (7 - x % 8)) & 1) << p;
            adapter.set_pixel(block.left + x, block.top + y, colour);
        }
    }
}

}  // namespace platform
