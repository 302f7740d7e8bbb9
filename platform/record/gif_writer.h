#pragma once
// The encoding half of a recording: the recording decides what each frame holds and for how
// long it shows; a writer puts the frames into a GIF wherever that GIF goes (giflib into a
// file natively, an encoder of the page's own in a browser).
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/record/recording_output.h"
#include "platform/vga/vga_adapter.h"

namespace platform::record {

inline constexpr int picture_width = screen_width;
inline constexpr int picture_height = 480;
// Sixteen colours and one more for transparency: colour tables of 32.
inline constexpr int colour_table_size = 32;
inline constexpr int transparent_index = colour_count;

using Colours = std::array<Rgb, colour_count>;

// One frame: a rectangle of the picture, a colour number a pixel, row by row.
struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    // Pixels of transparent_index leave what the frames before showed.
    bool transparent = false;
    // A table of the frame's own, or none for the global one.
    const Colours* own_colours = nullptr;
    std::span<const std::uint8_t> pixels;
    int delay_cs = 0;
};

class GifWriter {
  public:
    // Never finished, a writer leaves nothing.
    virtual ~GifWriter() = default;
    // The picture's size and global colours, looping forever. Each call raises RecordingError
    // when the GIF cannot be written; what was written is gone then.
    virtual void start(const Colours& global_colours) = 0;
    virtual void add(const GifFrame& frame) = 0;
    // The GIF whole, and where it went.
    virtual std::filesystem::path finish() = 0;
};

}  // namespace platform::record
