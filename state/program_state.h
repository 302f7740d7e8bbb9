#pragma once
// The program's global state, one instance for the whole run. Data only: every folder of the
// program reads and writes it, and it includes nothing of theirs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/keyboard/key_string.h"
#include "platform/program_view.h"

namespace state {

// The font table: the bytes of the font file as read, 256 glyph records of 16 bytes when
// the file is complete. Glyph row r of code c is byte 16 * c + r; a row beyond the end of a
// short table is drawn as no pixels.
inline constexpr std::size_t glyph_record_bytes = 16;
inline constexpr std::size_t font_table_bytes = 256 * glyph_record_bytes;
inline constexpr int glyph_rows_drawn = 8;

struct FontTable {
    std::vector<std::uint8_t> bytes;
};

// The table of cell values: 62 rows by 82 columns, the visible cells at rows 1..60 and
// columns 1..80 inside a border ring that is read but never written and so stays 0.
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

using platform::Activity;

inline constexpr CellPosition start_cursor{30, 40};

// Once armed, a failure leads to the help and exit screen; while one is being handled, a
// second ends in the fatal report.
struct FailureRouteState {
    bool armed = false;
    bool handling = false;
};

// Editor mode's own state: the last character written, empty on every entry.
struct EditorState {
    platform::KeyString last_character;
};

struct ProgramState {
    platform::KeyString key;
    std::int16_t delay_count = 0;
    CellPosition cursor = start_cursor;
    CellPosition position1 = start_cursor;
    FontTable font;
    CellField cells;
    FailureRouteState failure_route;
    EditorState editor;
    // What the program is doing and how many growth steps it has made, for those who watch it.
    Activity activity = Activity::growing;
    std::int64_t passes = 0;
};

namespace detail {
// The one program state of the run; set by reset_program_state.
extern ProgramState* current_state;
}  // namespace detail

inline ProgramState& program_state() {
    return *detail::current_state;
}
void reset_program_state();

}  // namespace state
