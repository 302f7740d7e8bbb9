#pragma once
// Watches a whole run of the program from the host's side, at its service calls: the cell
// values stay 0..223 with the border ring 0, the cursor and position1 stay on the visible
// cells, the key buffer never holds more than 15 keys, and every cell of the 640 x 480
// screen shows the glyph of its value, light cyan on blue, drawn from the font as it was
// meant to load. Used by the fuzz targets and the reliability tests alike, so it reports
// problems as text rather than through a test framework.
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/vga/vga_adapter.h"
#include "state/cell_field.h"
#include "state/program_state.h"

namespace reliability {

inline constexpr int cell_size_px = 8;
inline constexpr int visible_rows = 60;
inline constexpr int visible_columns = 80;
inline constexpr std::int16_t highest_cell_value = 223;

// Whether the cursor bar covers pixel lines 6 and 7 of the cell, all light cyan.
bool bar_shown(const platform::VgaAdapter& adapter, state::CellPosition cell);

class ProgramWatch {
  public:
    // font: the bytes the font table must hold once loaded. The cells that changed on the
    // screen or in value are looked at every check_interval service calls and whenever the
    // activity changes; the cursor, position1 and the key buffer at every call.
    explicit ProgramWatch(std::vector<std::uint8_t> font, long check_interval = 1);

    void on_service_call();
    // The last look, once the run is over: the whole field when the 640 x 480 screen is
    // still up. A run stopped from outside may have stopped inside set_cell, between the
    // store and the drawing, so one such cell is let pass then.
    void finish(bool run_was_stopped);

    const std::vector<std::string>& problems() const { return problems_; }
    long service_calls() const { return service_calls_; }

  private:
    void check_positions(const state::ProgramState& s);
    void check_changed_rows(const state::ProgramState& s, bool all_rows);
    void check_row(int row, std::optional<state::CellPosition> exempt);
    void check_cell(state::CellPosition cell);
    void report(const std::string& problem);

    std::vector<std::uint8_t> font_;
    long check_interval_;
    long service_calls_ = 0;
    long calls_since_check_ = 0;
    std::optional<state::Activity> last_activity_;
    bool font_checked_ = false;
    // Rows changed on screen and not yet looked at.
    std::bitset<visible_rows + 1> pending_rows_;
    // The screen and the values as at the last look, to find the cells of a changed row that
    // changed.
    std::array<std::array<std::uint8_t, platform::bytes_per_line * platform::max_scan_lines>,
               platform::plane_count>
        seen_planes_{};
    std::array<std::array<std::int16_t, state::field_columns>, state::field_rows> seen_values_{};
    // Cells passed over while the cursor bar may cover them, to look at once it has moved.
    std::vector<state::CellPosition> deferred_cells_;
    // The value each cell was last seen showing. set_cell stores a value and then asks for
    // its character, a service call, before it draws: a cell whose value is new may still
    // show the old one then, and must show the new one at the next look.
    std::array<std::array<std::int16_t, state::field_columns>, state::field_rows> shown_values_{};
    std::vector<state::CellPosition> in_flight_;
    std::vector<std::string> problems_;
};

}  // namespace reliability
