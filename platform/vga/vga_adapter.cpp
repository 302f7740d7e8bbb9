#include "platform/vga/vga_adapter.h"

#include <bit>

namespace platform {

void VgaAdapter::set_mode(VideoMode mode) {
    mode_ = mode;
    memory_.clear();
    palette_.reset();
    map_mask_ = all_planes;
    bit_mask_ = all_bits;
}

void VgaAdapter::write(std::uint16_t offset, std::uint8_t value) {
    for (unsigned planes = map_mask_ & all_planes; planes != 0; planes &= planes - 1) {
        const int p = std::countr_zero(planes);
        const auto kept = static_cast<std::uint8_t>(memory_.latch(p) & ~bit_mask_);
        memory_.set_byte(p, offset, static_cast<std::uint8_t>((value & bit_mask_) | kept));
    }
}

std::uint8_t VgaAdapter::read(std::uint16_t offset) {
    memory_.load_latches(offset);
    return memory_.latch(0);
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
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    for (int p = 0; p < plane_count; ++p) {
        const std::uint8_t old = memory_.byte(p, offset);
        const auto value = static_cast<std::uint8_t>((colour >> p) & 1 ? old | bit : old & ~bit);
        if (value != old) memory_.set_byte(p, offset, value);
    }
}

}  // namespace platform
