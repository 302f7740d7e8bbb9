#pragma once
// What a host has yet to show, gathered in cells of the 640 x 480 mode: 8 lines high and one
// 8-pixel group (a byte of each plane) wide, so that characters far apart on the screen
// stay small areas apart rather than one wide one.
#include <algorithm>
#include <array>

#include "platform/vga/display_memory.h"

namespace platform {

inline constexpr int cell_lines = 8;
inline constexpr int cell_rows = max_scan_lines / cell_lines;

class ChangedCells {
  public:
    // These groups of the line changed.
    void add(int line, const WrittenBytes& groups) { rows_[line / cell_lines] |= groups; }
    void add(int line, int group) { rows_[line / cell_lines].mark(group); }

    // visit(top, lines, first_group, end_group) for each run of changed groups in a row of
    // cells, top to bottom and left to right, in a picture height lines high (its last row
    // of cells may be cut short); none is changed after.
    template <typename Visit>
    void take_runs(int height, Visit visit) {
        for (int row = 0; row < cell_rows; ++row) {
            WrittenBytes& groups = rows_[row];
            const int top = row * cell_lines;
            if (groups.any() && top < height) {
                const int lines = std::min(cell_lines, height - top);
                groups.for_each_run([&](int first, int end) { visit(top, lines, first, end); });
            }
            groups = {};
        }
    }
    void clear() { rows_.fill({}); }

  private:
    std::array<WrittenBytes, cell_rows> rows_{};
};

}  // namespace platform
