#pragma once
// The adapter's frame as the canvas takes it, RGBA bytes a pixel, kept up to date from the
// scan lines the adapter marks as written, so that the page repaints only changed lines.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/vga/vga_adapter.h"

namespace platform::web {

inline constexpr int rgba_bytes = 4;

// Lines first .. first + count - 1 changed.
struct LineRun {
    int first;
    int count;
    bool operator==(const LineRun&) const = default;
};

class PagePicture {
  public:
    PagePicture() : rgba_(std::size_t{screen_width} * max_scan_lines * rgba_bytes) {}

    // Takes in what changed on the adapter since the last update and clears its marks.
    // Returns the runs of changed lines; after a change of mode or palette, all of them.
    const std::vector<LineRun>& update(VgaAdapter& adapter);

    // screen_width pixels a row, height() rows; height 0 while no mode is set.
    const std::uint8_t* rgba() const { return rgba_.data(); }
    int height() const { return height_; }

  private:
    void convert_line(const VgaAdapter& adapter, int line);

    std::vector<std::uint8_t> rgba_;
    // Each colour as the four bytes R, G, B, A in memory order.
    std::array<std::uint32_t, colour_count> colours_{};
    VideoMode mode_ = VideoMode::none;
    bool converted_ = false;
    int height_ = 0;
    std::vector<LineRun> runs_;
};

}  // namespace platform::web
