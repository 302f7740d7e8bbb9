#pragma once
// The attribute controller's 16 palette registers and the DAC behind them. A colour number
// picks a palette register; its 6-bit value picks a DAC entry of three 6-bit channels.
#include <array>
#include <cstdint>

namespace platform {

inline constexpr int colour_count = 16;
inline constexpr int dac_entries = 256;

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

class Palette {
  public:
    Palette() { reset(); }
    void reset();

    std::uint8_t attribute(int colour) const { return attributes_[colour]; }
    void set_attribute(int colour, std::uint8_t ega_value) {
        attributes_[colour] = ega_value & 0x3F;
    }

    // The 8-bit screen colour of a colour number, each 6-bit channel widened as (v << 2) | (v >>
    // 4).
    Rgb rgb(int colour) const;

  private:
    std::array<std::uint8_t, colour_count> attributes_{};
    std::array<std::array<std::uint8_t, 3>, dac_entries> dac_{};
};

// The 6-bit DAC channels of an EGA colour value xxrgbRGB.
std::array<std::uint8_t, 3> ega_dac_channels(std::uint8_t ega_value);

}  // namespace platform
