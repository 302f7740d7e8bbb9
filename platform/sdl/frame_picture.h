#pragma once
// The adapter's frame as 0xAARRGGBB pixels through its palette, kept up to date from the scan
// lines the adapter marks as written: only the 8-pixel groups whose plane bytes really
// changed are converted, and the changed areas are handed on for presenting.
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/sdl/pixel_rect.h"
#include "platform/vga/vga_adapter.h"

namespace platform::sdl {

// Changes are gathered in tiles of one character cell of the 640 x 480 mode.
inline constexpr int tile_size_px = 8;
inline constexpr int tile_rows = max_scan_lines / tile_size_px;
inline constexpr int tile_columns = screen_width / tile_size_px;

class FramePicture {
  public:
    FramePicture();

    // Takes in what changed on the adapter since the last update and clears its marks.
    // Returns the changed areas of the picture; after a change of mode or palette, the whole.
    const std::vector<PixelRect>& update(VgaAdapter& adapter);

    // Whether update() would find anything to take in.
    bool changed(const VgaAdapter& adapter) const;

    // screen_width pixels a row, height() rows; height 0 while no mode is set.
    const std::uint32_t* pixels() const { return pixels_.data(); }
    int height() const { return height_; }

  private:
    void convert_all(const VgaAdapter& adapter);
    void convert_changed_lines(VgaAdapter& adapter);
    void make_colour_pairs();
    void convert_group(int line, int column);
    void collect_tile_runs();

    using Colours = std::array<std::uint32_t, colour_count>;
    using Planes = std::array<std::vector<std::uint8_t>, plane_count>;

    std::vector<std::uint32_t> pixels_;
    Planes planes_;  // the plane bytes the pixels were made from
    Colours colours_{};
    // Two neighbouring pixels to store at once, by colour numbers left + 16 * right.
    std::array<std::uint64_t, 256> colour_pairs_{};
    VideoMode mode_ = VideoMode::none;
    int height_ = 0;
    bool converted_ = false;
    std::array<std::bitset<tile_columns>, tile_rows> changed_tiles_;
    std::vector<PixelRect> changed_areas_;
};

}  // namespace platform::sdl
