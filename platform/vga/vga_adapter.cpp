#include "platform/vga/vga_adapter.h"

#include <algorithm>

namespace platform {

void VgaAdapter::set_mode(VideoMode mode) {
    mode_ = mode;
    memory_.clear();
    palette_.reset();
    sequencer_.set_map_mask(all_planes);
    graphics_.set_bit_mask(all_bits);
}

int VgaAdapter::pixel(int x, int y) const {
    const std::uint16_t offset = offset_of(x, y);
    const int bit = 7 - (x % 8);
    int colour = 0;
    for (int p = 0; p < plane_count; ++p) colour |= ((memory_.byte(p, offset) >> bit) & 1) << p;
    return colour;
}

void VgaAdapter::set_pixel(int x, int y, int colour) {
    set_bits(offset_of(x, y), static_cast<std::uint8_t>(0x80 >> (x % 8)), colour);
}

// Each byte's share of the run at once, its bits in the Bit Mask together: the planes end as
// after set_pixel for each pixel in turn, the run's pixels being different bits.
void VgaAdapter::set_pixels(int x, int last, int y, int colour) {
    while (x <= last) {
        const int last_in_byte = std::min(last, x | 7);
        const auto bits =
            static_cast<std::uint8_t>((all_bits >> (x % 8)) & (all_bits << (7 - last_in_byte % 8)));
        set_bits(offset_of(x, y), bits, colour);
        x = last_in_byte + 1;
    }
}

void VgaAdapter::set_bits(std::uint16_t offset, std::uint8_t bits, int colour) {
    const auto set_planes = static_cast<std::uint8_t>(colour & all_planes);
    const std::uint8_t map_mask_before = sequencer_.map_mask();
    const std::uint8_t bit_mask_before = graphics_.bit_mask();
    graphics_.set_bit_mask(bits);
    read(offset);
    sequencer_.set_map_mask(set_planes);
    write(offset, all_bits);
    sequencer_.set_map_mask(static_cast<std::uint8_t>(~set_planes & all_planes));
    write(offset, 0);
    sequencer_.set_map_mask(map_mask_before);
    graphics_.set_bit_mask(bit_mask_before);
}

}  // namespace platform
