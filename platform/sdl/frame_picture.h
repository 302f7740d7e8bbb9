#pragma once
// The adapter's frame as 0xAARRGGBB pixels through its palette, kept up to date from the scan
// lines the adapter marks as written: only the 8-pixel groups whose plane bytes really
// changed are converted, and the changed areas are handed on for presenting. The pixels live
// in the picture's own buffer, or wherever they are shown unscaled (a window's surface), so
// that they are made once and never copied.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/sdl/pixel_rect.h"
#include "platform/sdl/planar_converter.h"
#include "platform/vga/vga_adapter.h"

namespace platform::sdl {

// Changes are gathered in tiles of one character cell of the 640 x 480 mode, each one 8-pixel
// group wide.
inline constexpr int tile_size_px = pixels_per_group;
inline constexpr int tile_rows = max_scan_lines / tile_size_px;
inline constexpr int tile_columns = screen_width / tile_size_px;

// Rows of pixels pitch_px apart; no pixels means the picture's own buffer.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int pitch_px = 0;
    bool operator==(const PixelTarget&) const = default;
};

class FramePicture {
  public:
    explicit FramePicture(PlanarConverter::Method method = PlanarConverter::fastest());
    // It points into its own buffer.
    FramePicture(const FramePicture&) = delete;
    FramePicture& operator=(const FramePicture&) = delete;

    // Takes in what changed on the adapter since the last update and clears its marks.
    // Returns the changed areas of the picture; after a change of mode or palette, the whole.
    const std::vector<PixelRect>& update(VgaAdapter& adapter);

    // Whether update() would find anything to take in.
    bool changed(const VgaAdapter& adapter) const;

    // Where the pixels are kept from the next update on; a new place is filled whole then.
    void keep_pixels_in(const PixelTarget& target);
    // The pixels were lost: the next update makes them all again.
    void redraw_all() { converted_ = false; }

    // screen_width pixels a row, pitch_px() apart, height() rows; height 0 while no mode is set.
    const std::uint32_t* pixels() const { return target_.pixels; }
    int pitch_px() const { return target_.pitch_px; }
    int height() const { return height_; }

  private:
    void convert_all(const VgaAdapter& adapter);
    void convert_changed_lines(VgaAdapter& adapter);
    std::uint32_t* pixel_line(int line) const {
        return target_.pixels + static_cast<std::ptrdiff_t>(target_.pitch_px) * line;
    }
    void collect_tile_runs();

    using Colours = std::array<std::uint32_t, colour_count>;
    using Planes = std::array<std::vector<std::uint8_t>, plane_count>;

    std::vector<std::uint32_t> own_pixels_;
    PixelTarget target_;
    Planes planes_;  // the plane bytes the pixels were made from
    Colours colours_{};
    PlanarConverter converter_;
    VideoMode mode_ = VideoMode::none;
    int height_ = 0;
    bool converted_ = false;
    // For each tile row, which tiles changed: a tile is one group wide.
    std::array<LineGroups, tile_rows> changed_tiles_{};
    std::vector<PixelRect> changed_areas_;
};

}  // namespace platform::sdl
