#pragma once
#include <cstdint>

namespace platform {

// The two display modes the program uses, by their BIOS numbers; `none` is the display as
// the program found it at start.
enum class VideoMode : std::uint8_t {
    none = 0,
    ega_640x350 = 0x10,
    vga_640x480 = 0x12,
};

inline constexpr int screen_width = 640;
// Each byte of a plane holds one bit of 8 pixels side by side, the leftmost in the top bit.
inline constexpr int pixels_per_group = 8;
inline constexpr int bytes_per_line = screen_width / pixels_per_group;

constexpr int mode_height(VideoMode mode) {
    switch (mode) {
        case VideoMode::vga_640x480:
            return 480;
        case VideoMode::ega_640x350:
            return 350;
        case VideoMode::none:
            return 0;
    }
    return 0;
}

}  // namespace platform
