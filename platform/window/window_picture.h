#pragma once
// Keeps a window's surface showing the adapter's frame: the 4:3 picture letterboxed in black
// and sharply scaled. The 8-pixel groups the adapter marks as written become pixels through
// the palette by table: in the surface itself when it shows the frame unscaled, else in a
// picture of the frame's own size, scaled from there into the surface. A palette or mode
// change, or a new surface, repaints it all.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/vga/changed_cells.h"
#include "platform/vga/vga_adapter.h"
#include "platform/window/picture_scaler.h"

namespace platform::window {

// A surface's pixels as 0xAARRGGBB words, rows pitch_px apart.
struct SurfacePixels {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch_px = 0;
};

enum class Repaint { changes, everything };

class WindowPicture {
  public:
    // Whether paint would find anything new on the adapter.
    bool changed(const VgaAdapter& adapter) const;

    // Brings `surface` up to date with `adapter` and clears the adapter's marks: all of it for
    // Repaint::everything (a new or lost surface), else what changed. Returns the painted
    // rectangles, in surface coordinates.
    const std::vector<PixelRect>& paint(VgaAdapter& adapter, const SurfacePixels& surface,
                                        Repaint repaint);

  private:
    using Colours = std::array<std::uint32_t, colour_count>;

    // Whether the surface or the picture's height is new since the last paint.
    bool fit_to(const SurfacePixels& surface);
    void take_in_all(const VgaAdapter& adapter);
    void take_in_changed_lines(const VgaAdapter& adapter);
    void convert_group(const DisplayMemory& memory, int line, int group);
    void collect_changed_cells();
    std::uint32_t* picture_corner(const SurfacePixels& surface) const;

    // Where the frame's pixels are made: pitch_px_ apart from pixels_, the surface's own or
    // picture_'s.
    std::uint32_t* pixels_ = nullptr;
    int pitch_px_ = 0;
    bool unscaled_ = false;
    std::vector<std::uint32_t> picture_;
    Colours colours_{};
    VideoMode mode_ = VideoMode::none;
    int height_ = 0;
    bool taken_in_ = false;
    // The groups written in any line of each row of cells.
    ChangedCells changed_cells_;
    std::vector<PixelRect> changed_;

    PictureScaler scaler_;
    PixelRect picture_area_;
    SurfacePixels surface_{nullptr, -1, -1, -1};
    int scaled_height_ = -1;
    std::vector<PixelRect> painted_;
};

}  // namespace platform::window
