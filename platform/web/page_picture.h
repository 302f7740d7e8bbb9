#pragma once
// The adapter's frame as the canvas takes it, RGBA bytes a pixel, kept up to date from the
// scan lines the adapter marks as written. Of a marked line only the 8-pixel groups whose
// plane bytes really changed are converted, and the page repaints only the changed areas.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/vga/vga_adapter.h"

namespace platform::web {

inline constexpr int rgba_bytes = 4;

// Lines first_line .. first_line + line_count - 1, groups of 8 pixels first_group ..
// first_group + group_count - 1 of them.
struct ChangedArea {
    int first_line;
    int line_count;
    int first_group;
    int group_count;
    bool operator==(const ChangedArea&) const = default;
};

class PagePicture {
  public:
    PagePicture();

    // Takes in what changed on the adapter since the last update and clears its marks.
    // Returns the changed areas, runs of lines; after a change of mode or palette, the whole.
    const std::vector<ChangedArea>& update(VgaAdapter& adapter);

    // screen_width pixels a row, height() rows; height 0 while no mode is set.
    const std::uint8_t* rgba() const { return rgba_.data(); }
    int height() const { return height_; }

  private:
    using Colours = std::array<std::uint32_t, colour_count>;
    // A group's four plane bytes, plane 0 in the lowest byte.
    using GroupPlanes = std::uint32_t;

    void convert_group(int line, int group, GroupPlanes planes);
    void add_changed(int line, int first_group, int last_group);

    std::vector<std::uint8_t> rgba_;
    // The plane bytes each group's pixels were made from.
    std::vector<GroupPlanes> converted_planes_;
    // Each colour as the four bytes R, G, B, A in memory order.
    Colours colours_{};
    VideoMode mode_ = VideoMode::none;
    bool converted_ = false;
    int height_ = 0;
    std::vector<ChangedArea> areas_;
};

}  // namespace platform::web
