/*
 * Loads the default palette registers and DAC, and resolves a colour number through both to 8-bit
 * channels.
 */
#include "platform/vga/palette.h"

namespace platform {
namespace {

constexpr std::array<std::uint8_t, colour_count> default_attributes = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
};
constexpr std::uint8_t high_intensity_step = 0x2A;
constexpr std::uint8_t low_intensity_step = 0x15;

// Repeating the top two bits at the bottom keeps full scale full: 0x3F gives 0xFF, where the shift
// alone would give 0xFC.
std::uint8_t widen(std::uint8_t six_bit) {
    return static_cast<std::uint8_t>((six_bit << 2) | (six_bit >> 4));
}

}  // namespace

std::array<std::uint8_t, 3> ega_dac_channels(std::uint8_t ega_value) {
    auto channel = [ega_value](int high_bit, int low_bit) {
        return static_cast<std::uint8_t>(((ega_value >> high_bit) & 1) * high_intensity_step +
                                         ((ega_value >> low_bit) & 1) * low_intensity_step);
    };
    // For 0x14, bit 2 gives red 0x2A, bit 4 gives green 0x15, and blue is 0.
    return {channel(2, 5), channel(1, 4), channel(0, 3)};
}

void Palette::reset() {
    attributes_ = default_attributes;
    // The 64 EGA colours repeat four times over the 256 entries.
    for (int i = 0; i < dac_entries; ++i)
        dac_[i] = ega_dac_channels(static_cast<std::uint8_t>(i & 0x3F));
}

Rgb Palette::rgb(int colour) const {
    const auto& entry = dac_[attributes_[colour & 0x0F]];
    return {widen(entry[0]), widen(entry[1]), widen(entry[2])};
}

}  // namespace platform
