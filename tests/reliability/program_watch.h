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
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine_time.h"
#include "platform/vga/vga_adapter.h"
#include "state/program_state.h"
#include "tests/support/program_run.h"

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
    enum class RunEnding { through_the_program, stopped_from_outside };
    void finish(RunEnding ending);

    const std::vector<std::string>& problems() const { return problems_; }
    long service_calls() const { return service_calls_; }

  private:
    void check_positions(const state::ProgramState& s);
    void check_changed_rows(const state::ProgramState& s, bool all_rows);
    void check_row(int row, std::optional<state::CellPosition> exempt);
    // drawn: the cell's screen bytes changed since its row's last look.
    void check_cell(state::CellPosition cell, bool drawn);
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
    std::array<platform::PlaneBytes, platform::bytes_per_line * platform::max_scan_lines>
        seen_planes_{};
    std::array<std::array<std::int16_t, state::field_columns>, state::field_rows> seen_values_{};
    // Cells passed over while the cursor bar may cover them, to look at once it has moved.
    std::vector<state::CellPosition> deferred_cells_;
    // The value each cell was last seen showing. set_cell stores a value and then asks for
    // its character, a service call, before it draws: a cell whose value is new may still
    // show the old one then, and must show the new one at the next look. So may a cell drawn
    // since the last look with a value that look never saw (0, then 8 typed, then 0 filled
    // in): its value is the one last shown, but its screen is the passing one's.
    std::array<std::array<std::int16_t, state::field_columns>, state::field_rows> shown_values_{};
    std::vector<state::CellPosition> in_flight_;
    std::vector<std::string> problems_;
};

// A whole run of the program under a ProgramWatch: the watch looks at every service call,
// before the test's own hook, and once more when the run is over.
class WatchedRun : public testing_support::ProgramRun {
  public:
    using ProgramRun::ProgramRun;

    int run(platform::Microseconds stop_at_us = 60 * platform::microseconds_per_second);

    // What the font table must hold once loaded; the font file itself unless set.
    std::optional<std::vector<std::uint8_t>> expected_table;
    long check_interval = 1;

    ProgramWatch& watch() { return *watch_; }
    // Problems of the watch and of the end, together.
    std::vector<std::string> problems(const std::vector<std::uint8_t>& help_page) const;

  private:
    std::unique_ptr<ProgramWatch> watch_;
    int status_ = -1;
};

// What is wrong with how a run went: it hung, a fatal report was made, or it ended other
// than with status 0 on the help and exit screen (the page exactly as help_page shows it).
// A run stopped from outside has no end to judge.
std::vector<std::string> end_problems(const testing_support::ProgramRun& run, int status,
                                      const std::vector<std::uint8_t>& help_page);

// The help and exit screen as a run with the patterned font shows it when it ends, made once
// for the process, for comparing other ends with.
const std::vector<std::uint8_t>& reference_help_page();

}  // namespace reliability
