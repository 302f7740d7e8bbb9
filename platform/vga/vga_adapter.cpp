/*
 * Sets the display mode, and reads or draws single pixels across the four planes. Drawing goes
 * through the same mask registers as the program's own writes, so set_pixel saves both masks and
 * puts them back.
 */
#include "platform/vga/vga_adapter.h"

namespace platform {

void VgaAdapter::set_mode(VideoMode mode) {
    mode_ = mode;
    memory_.clear();
    palette_.reset();
    sequencer_.set_map_mask(all_planes);
    graphics_.set_bit_mask(all_bits);
}

int VgaAdapter::pixel(int x, int y) const {
    const auto offset = static_cast<std::uint16_t>(y * bytes_per_line + x / 8);
    const int bit = 7 - (x % 8);
    int colour = 0;
    for (int p = 0; p < plane_count; ++p) colour |= ((memory_.byte(p, offset) >> bit) & 1) << p;
    return colour;
}

void VgaAdapter::set_pixel(int x, int y, int colour) {
    const auto offset = static_cast<std::uint16_t>(y * bytes_per_line + x / 8);
    const auto set_planes = static_cast<std::uint8_t>(colour & all_planes);
    const std::uint8_t map_mask_before = sequencer_.map_mask();
    const std::uint8_t bit_mask_before = graphics_.bit_mask();
    graphics_.set_bit_mask(static_cast<std::uint8_t>(0x80 >> (x % 8)));
    // Loads the latches, which supply the byte's other seven pixels in both writes below.
    read(offset);
    // The first write sets the pixel's bit in the colour's planes and the second clears it in the
    // rest: colour 5 sets planes 0 and 2 and clears 1 and 3.
    sequencer_.set_map_mask(set_planes);
    write(offset, all_bits);
    sequencer_.set_map_mask(static_cast<std::uint8_t>(~set_planes & all_planes));
    write(offset, 0);
    sequencer_.set_map_mask(map_mask_before);
    graphics_.set_bit_mask(bit_mask_before);
}

}  // namespace platform
