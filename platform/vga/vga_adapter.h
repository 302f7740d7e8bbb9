#pragma once
// The emulated VGA: display memory behind one window, reached through the Sequencer's Map
// Mask and the Graphics Controller's Bit Mask and Read Map Select (write mode 0, replace, no
// rotation, no set/reset), the palette, and the two display modes. Every change to the
// planes goes through write(), so what the registers say is what is drawn.
#include <cstdint>

#include "platform/vga/display_memory.h"
#include "platform/vga/graphics_controller.h"
#include "platform/vga/palette.h"
#include "platform/vga/sequencer.h"
#include "platform/vga/video_mode.h"

namespace platform {

class VgaAdapter {
  public:
    void set_mode(VideoMode mode);
    VideoMode mode() const { return mode_; }
    int height() const { return mode_height(mode_); }

    // Inline: the glyph blitter programs the registers six times a call.
    void out(std::uint16_t port, std::uint8_t value) {
        switch (port) {
            case sequencer_index_port:
                sequencer_.select(value);
                break;
            case sequencer_data_port:
                sequencer_.write_data(value);
                break;
            case graphics_index_port:
                graphics_.select(value);
                break;
            case graphics_data_port:
                graphics_.write_data(value);
                break;
            default:
                break;  // registers this program never programs
        }
    }
    // The memory window. Inline, as the glyph blitter's stores.
    void write(std::uint16_t offset, std::uint8_t value) {
        memory_.write(offset, value, sequencer_.enabled_planes(), graphics_.bit_mask());
    }
    std::uint8_t read(std::uint16_t offset) { return memory_.read(offset, graphics_.read_map()); }

    std::uint8_t map_mask() const { return sequencer_.map_mask(); }
    std::uint8_t bit_mask() const { return graphics_.bit_mask(); }
    // As a mode set leaves them: every plane enabled, every bit from the CPU.
    bool at_rest() const {
        return (map_mask() & all_planes) == all_planes && bit_mask() == all_bits;
    }

    // The drawing services' pixels. Reading looks at the planes; setting goes through the
    // memory window as the BIOS does it (Bit Mask on the pixel's bit, a read to load the
    // latches, a write to the colour's planes and one to the others) and then puts the
    // Map Mask and Bit Mask back as they were, so the program's own settings survive.
    int pixel(int x, int y) const;
    void set_pixel(int x, int y, int colour);
    // Pixels x to last of line y, as set_pixel would set each of them.
    void set_pixels(int x, int last, int y, int colour);
    bool on_screen(int x, int y) const {
        return x >= 0 && x < screen_width && y >= 0 && y < height();
    }

    DisplayMemory& memory() { return memory_; }
    const DisplayMemory& memory() const { return memory_; }
    Palette& palette() { return palette_; }
    const Palette& palette() const { return palette_; }

  private:
    static std::uint16_t offset_of(int x, int y) {
        return static_cast<std::uint16_t>(y * bytes_per_line + x / 8);
    }
    // The bits of the byte at the offset in the colour, as the BIOS sets a pixel.
    void set_bits(std::uint16_t offset, std::uint8_t bits, int colour);

    VideoMode mode_ = VideoMode::none;
    DisplayMemory memory_;
    Palette palette_;
    Sequencer sequencer_;
    GraphicsController graphics_;
};

// The machine's adapter, for the glyph blitter, which programs its ports and memory window
// itself rather than through the services.
VgaAdapter& video_adapter();

}  // namespace platform
