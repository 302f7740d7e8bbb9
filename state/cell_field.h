#pragma once
// The table of cell values: 62 rows by 82 columns, the visible cells at rows 1..60 and
// columns 1..80 inside a border ring that is read but never written and so stays 0.
#include <array>
#include <cstdint>

#include "state/font_table.h"

namespace state {

inline constexpr std::int16_t field_rows = 62;
inline constexpr std::int16_t field_columns = 82;
inline constexpr std::int16_t first_row = 1;
inline constexpr std::int16_t last_row = 60;
inline constexpr std::int16_t first_column = 1;
inline constexpr std::int16_t last_column = 80;

// A cell is one character of the font table, as tall as the rows drawn of it.
inline constexpr std::int16_t cell_height_px = glyph_rows_drawn;

// Character code minus 32: 0 is the space, 223 is code 255.
inline constexpr std::int16_t value_of_code_offset = 32;

struct CellPosition {
    std::int16_t row;
    std::int16_t column;
    bool operator==(const CellPosition&) const = default;
};

class CellField {
  public:
    std::int16_t value(std::int16_t row, std::int16_t column) const { return cells_[row][column]; }
    void store(std::int16_t row, std::int16_t column, std::int16_t value) {
        cells_[row][column] = value;
    }

  private:
    std::array<std::array<std::int16_t, field_columns>, field_rows> cells_{};
};

}  // namespace state
