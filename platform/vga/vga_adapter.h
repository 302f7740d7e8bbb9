#pragma once
// The emulated VGA: display memory behind one window, reached through the Sequencer's Map
// Mask and the Graphics Controller's Bit Mask (write mode 0, replace, no rotation, no
// set/reset), the palette, and the two display modes.
#include <cstdint>
#include <vector>

#include "platform/vga/display_memory.h"
#include "platform/vga/palette.h"
#include "platform/vga/video_mode.h"

namespace platform {

inline constexpr std::uint16_t sequencer_index_port = 0x3C4;
inline constexpr std::uint16_t sequencer_data_port = 0x3C5;
inline constexpr std::uint16_t graphics_index_port = 0x3CE;
inline constexpr std::uint16_t graphics_data_port = 0x3CF;
inline constexpr std::uint8_t map_mask_index = 2;
inline constexpr std::uint8_t bit_mask_index = 8;
inline constexpr std::uint8_t all_planes = 0x0F;
inline constexpr std::uint8_t all_bits = 0xFF;

struct PortWrite {
    std::uint16_t port;
    std::uint8_t value;
    bool operator==(const PortWrite&) const = default;
};

class VgaAdapter {
  public:
    void set_mode(VideoMode mode);
    VideoMode mode() const { return mode_; }
    int height() const { return mode_height(mode_); }

    // Inline: the glyph blitter programs the registers eight times a call.
    void out(std::uint16_t port, std::uint8_t value) {
        if (port_log) [[unlikely]]
            port_log->push_back({port, value});
        switch (port) {
            case sequencer_index_port:
                sequencer_index_ = value;
                break;
            case graphics_index_port:
                graphics_index_ = value;
                break;
            case sequencer_data_port:
                if (sequencer_index_ == map_mask_index) map_mask_ = value;
                break;
            case graphics_data_port:
                if (graphics_index_ == bit_mask_index) bit_mask_ = value;
                break;
            default:
                break;  // registers this program never programs
        }
    }
    void write(std::uint16_t offset, std::uint8_t value);
    std::uint8_t read(std::uint16_t offset);

    std::uint8_t sequencer_index() const { return sequencer_index_; }
    std::uint8_t graphics_index() const { return graphics_index_; }
    std::uint8_t map_mask() const { return map_mask_; }
    std::uint8_t bit_mask() const { return bit_mask_; }
    bool at_rest() const { return (map_mask_ & all_planes) == all_planes && bit_mask_ == all_bits; }

    // Direct pixel access for the drawing services, which leave the registers untouched.
    int pixel(int x, int y) const;
    void set_pixel(int x, int y, int colour);
    bool on_screen(int x, int y) const {
        return x >= 0 && x < screen_width && y >= 0 && y < height();
    }

    DisplayMemory& memory() { return memory_; }
    const DisplayMemory& memory() const { return memory_; }
    Palette& palette() { return palette_; }
    const Palette& palette() const { return palette_; }

    // Tests read the port writes of an operation here: while it is set, each one is added.
    std::vector<PortWrite>* port_log = nullptr;

  private:
    VideoMode mode_ = VideoMode::none;
    DisplayMemory memory_;
    Palette palette_;
    std::uint8_t sequencer_index_ = 0;
    std::uint8_t graphics_index_ = 0;
    std::uint8_t map_mask_ = all_planes;
    std::uint8_t bit_mask_ = all_bits;
};

}  // namespace platform
