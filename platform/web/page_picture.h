#pragma once
// The adapter's frame as the canvas takes it, RGBA bytes a pixel, kept up to date from the
// 8-pixel groups the adapter marks as written. Of those only the groups whose plane bytes
// really changed are converted, and the changes are gathered in cells of the 640 x 480 mode:
// the page repaints runs of changed cells, row by row of cells, so that characters far apart
// stay small areas apart.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/vga/changed_cells.h"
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

    // Whether update would find anything new on the adapter.
    bool changed(const VgaAdapter& adapter) const;

    // Takes in what changed on the adapter since the last update and clears its marks.
    // Returns the changed areas, top to bottom and left to right; after a change of mode or
    // palette, the whole.
    const std::vector<ChangedArea>& update(VgaAdapter& adapter);

    // screen_width pixels a row, height() rows; height 0 while no mode is set.
    const std::uint8_t* rgba() const { return rgba_.data(); }
    int height() const { return height_; }

  private:
    using Colours = std::array<std::uint32_t, colour_count>;
    // The palette's colours as the page's RGBA words.
    static Colours page_colours(const VgaAdapter& adapter);
    // Converts the group if its planes changed since it was last converted; whether they had.
    bool take_in_group(const DisplayMemory& memory, int line, int group);
    void convert_group(int line, int group, const PlaneBytes& planes);

    std::vector<std::uint8_t> rgba_;
    // The plane bytes each group's pixels were made from.
    std::vector<PlaneBytes> converted_planes_;
    // Each colour as the four bytes R, G, B, A in memory order.
    Colours colours_{};
    VideoMode mode_ = VideoMode::none;
    bool converted_ = false;
    int height_ = 0;
    ChangedCells changed_cells_;
    std::vector<ChangedArea> areas_;
};

}  // namespace platform::web
