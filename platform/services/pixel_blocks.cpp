/*
 * Copies a screen rectangle into a caller's word buffer and back, and tells beforehand how many
 * bytes that takes. Block holds the geometry the three services share, so the size a caller is
 * told is the size that saving and restoring demand. The buffer carries its own width and height,
 * so a restore needs only the new top left corner. Arguments that fail the tests raise
 * illegal_function_call before a pixel or buffer word is written here.
 */
#include <algorithm>
#include <cstring>

#include "platform/machine.h"
#include "platform/services.h"
#include "platform/services/service_call.h"

namespace platform {
namespace {

constexpr std::size_t header_bytes = 4;

struct Block {
    int left, top, width, height;
    // Each plane's line is padded to whole bytes: a 10 x 5 block takes 2 bytes a plane line, so 4
    // + 5 * 4 * 2 = 44 bytes in all.
    int bytes_per_plane_line() const { return (width + 7) / 8; }
    std::size_t size() const {
        return header_bytes +
               static_cast<std::size_t>(height) * plane_count * bytes_per_plane_line();
    }
};

// The corners may come in either order and both belong to the block, hence the + 1: x of 12 and 3
// give left 3 and width 10.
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

std::size_t block_size_bytes(Point corner1, Point corner2) {
    return block_between(corner1, corner2).size();
}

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
            // Bits are only ORed in below, so what the buffer held must go first; the padding bits
            // past the width stay 0.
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
    // A width of 0 puts the far corner at left - 1, which may still be on the screen, so the
    // bounds test alone would let it pass.
    if (block.width < 1 || block.height < 1 || !inside_screen(adapter, block) ||
        buffer.size_bytes() < block.size())
        throw Failure(FailureNumber::illegal_function_call);
    const auto* in = reinterpret_cast<const std::uint8_t*>(buffer.data()) + header_bytes;
    const int line_bytes = block.bytes_per_plane_line();
    for (int y = 0; y < block.height; ++y, in += plane_count * line_bytes) {
        for (int x = 0; x < block.width; ++x) {
            int colour = 0;
            // Pixel x = 9 is bit 6 of the second byte in each plane's stretch.
            for (int p = 0; p < plane_count; ++p)
                colour |= ((in[p * line_bytes + x / 8] >> (7 - x % 8)) & 1) << p;
            adapter.set_pixel(block.left + x, block.top + y, colour);
        }
    }
}

}  // namespace platform
