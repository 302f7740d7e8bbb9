/*
 * Checks a whole program run from its service call hook: the screen must show what the cell field
 * holds, positions must stay visible and the run must end on the help page. WatchedRun::run makes
 * a ProgramWatch, lets it look during the service calls and calls finish afterwards; problems
 * joins its findings with those of end_problems. The watch gathers dirty scan lines in
 * pending_rows_, compares plane bytes and values with the copies it keeps, and carries unsettled
 * cells over in in_flight_ and deferred_cells_. A cell in the middle of being drawn is thus given
 * until a later look before it is reported.
 */
#include "tests/reliability/program_watch.h"

#include <algorithm>
#include <bit>

#include "platform/keyboard/bios_keyboard.h"
#include "platform/machine.h"

namespace reliability {
namespace {

using state::CellPosition;

constexpr int cell_foreground = 11;
constexpr int cell_background = 1;
constexpr int bar_first_line = 6;
constexpr int bar_last_line = 7;
constexpr std::size_t glyph_record_bytes = 16;
constexpr int code_of_value_zero = 32;
constexpr int plane_count = platform::plane_count;
constexpr int scan_line_bytes = platform::bytes_per_line;
constexpr std::size_t most_problems_kept = 20;

std::uint16_t cell_offset(int row, int column, int line) {
    return static_cast<std::uint16_t>((cell_size_px * (row - 1) + line) * scan_line_bytes +
                                      (column - 1));
}

// The plane byte of a glyph row in colours fg on bg: plane p takes the glyph's bits where
// bit p of the foreground is set and its other bits where bit p of the background is.
std::uint8_t plane_byte(std::uint8_t glyph_row, int plane, int foreground, int background) {
    // For colours 11 on 1, plane 0 is set in both and becomes 0xFF, plane 2 is set in neither and
    // becomes 0, while planes 1 and 3 take the glyph row itself.
    const std::uint8_t on = (foreground >> plane) & 1 ? glyph_row : 0;
    const std::uint8_t off = (background >> plane) & 1 ? static_cast<std::uint8_t>(~glyph_row) : 0;
    return on | off;
}

// Pixels of colour 11 in a byte of the screen: planes 0, 1 and 3 set, plane 2 clear.
std::uint8_t light_cyan_bits(const platform::DisplayMemory& memory, std::uint16_t offset) {
    return memory.byte(0, offset) & memory.byte(1, offset) &
           static_cast<std::uint8_t>(~memory.byte(2, offset)) & memory.byte(3, offset);
}

std::string at_cell(int row, int column) {
    return "row " + std::to_string(row) + " column " + std::to_string(column);
}

bool visible(CellPosition p) {
    return p.row >= 1 && p.row <= visible_rows && p.column >= 1 && p.column <= visible_columns;
}

bool in_range(std::int16_t value) {
    return value >= 0 && value <= highest_cell_value;
}

std::string value_problem(CellPosition cell, std::int16_t value) {
    if (!in_range(value)) return at_cell(cell.row, cell.column) + " holds " + std::to_string(value);
    return at_cell(cell.row, cell.column) + " holds " + std::to_string(value) +
           " but does not show the glyph of code " + std::to_string(value + code_of_value_zero);
}

// Glyph row r of code c as the program must draw it: byte 16c + r of the table, no pixels
// past the end of a short one.
std::uint8_t expected_glyph_row(const std::vector<std::uint8_t>& font, int code, int row) {
    // In a table of 1000 bytes, code 62 row 7 is byte 16 * 62 + 7 = 999, the last one; code 63
    // starts at 1008 and is blank.
    const std::size_t at =
        glyph_record_bytes * static_cast<std::size_t>(code) + static_cast<std::size_t>(row);
    return at < font.size() ? font[at] : 0;
}

// Whether the cell shows the glyph of this value. A cell that was never written still shows
// the opening picture, which has no light cyan in it; such a cell holds 0.
bool cell_shows_value(const platform::VgaAdapter& adapter, const std::vector<std::uint8_t>& font,
                      int row, int column, std::int16_t value) {
    const platform::DisplayMemory& memory = adapter.memory();
    bool shows_glyph = true;
    bool any_light_cyan = false;
    for (int line = 0; line < cell_size_px; ++line) {
        const std::uint16_t offset = cell_offset(row, column, line);
        const std::uint8_t glyph = expected_glyph_row(font, value + code_of_value_zero, line);
        for (int plane = 0; plane < plane_count; ++plane)
            shows_glyph =
                shows_glyph && memory.byte(plane, offset) ==
                                   plane_byte(glyph, plane, cell_foreground, cell_background);
        // Gathered over all lines of the cell: a single light cyan pixel shows that something was
        // drawn, and then value 0 no longer excuses a mismatch.
        any_light_cyan = any_light_cyan || light_cyan_bits(memory, offset) != 0;
    }
    return shows_glyph || (value == 0 && !any_light_cyan);
}

}  // namespace

bool bar_shown(const platform::VgaAdapter& adapter, CellPosition cell) {
    for (int line = bar_first_line; line <= bar_last_line; ++line)
        if (light_cyan_bits(adapter.memory(), cell_offset(cell.row, cell.column, line)) != 0xFF)
            return false;
    return true;
}

ProgramWatch::ProgramWatch(std::vector<std::uint8_t> font, long check_interval)
    : font_(std::move(font)), check_interval_(check_interval) {}

void ProgramWatch::report(const std::string& problem) {
    if (problems_.size() >= most_problems_kept) return;
    const double t_s = static_cast<double>(platform::machine().now_us) /
                       static_cast<double>(platform::microseconds_per_second);
    problems_.push_back("at " + std::to_string(t_s) + " s: " + problem);
}

void ProgramWatch::on_service_call() {
    ++service_calls_;
    const state::ProgramState& s = state::program_state();
    check_positions(s);
    // The table is compared once, and not before the first growth pass or editor mode, since until
    // then start-up may not have loaded it. A run that reaches neither skips this comparison.
    if (!font_checked_ && (s.passes > 0 || s.activity == state::Activity::editor)) {
        font_checked_ = true;
        if (s.font.bytes != font_) report("the font table differs from the font file");
    }
    const bool activity_changed = last_activity_ != s.activity;
    last_activity_ = s.activity;
    // A change of activity brings a look at once and restarts the count. Otherwise an interval of
    // 3 means a look at the third call, the sixth and so on.
    if (activity_changed || ++calls_since_check_ >= check_interval_) {
        calls_since_check_ = 0;
        check_changed_rows(s, activity_changed);
    }
}

void ProgramWatch::finish(RunEnding ending) {
    const state::ProgramState& s = state::program_state();
    check_positions(s);
    const platform::VgaAdapter& adapter = platform::machine().adapter;
    if (adapter.mode() != platform::VideoMode::vga_640x480) return;
    const bool editing = s.activity == state::Activity::editor;
    // A run stopped from outside may be caught after a cell got its value and before its glyph was
    // drawn. One such cell is forgiven.
    int stopped_in_set_cell = ending == RunEnding::stopped_from_outside ? 1 : 0;
    for (std::int16_t row = 0; row < state::field_rows; ++row)
        for (std::int16_t column = 0; column < state::field_columns; ++column) {
            const CellPosition cell{row, column};
            const std::int16_t value = s.cells.value(row, column);
            if (!visible(cell)) {
                if (value != 0) report("border " + value_problem(cell, value));
                continue;
            }
            if (editing && cell == s.cursor) continue;
            if (in_range(value) && cell_shows_value(adapter, font_, row, column, value)) continue;
            // The count is taken down last in this test, so it is used up only by a cell whose
            // value differs from the one last seen on screen.
            if (in_range(value) && value != shown_values_[row][column] && stopped_in_set_cell-- > 0)
                continue;
            report(value_problem(cell, value));
        }
}

void ProgramWatch::check_positions(const state::ProgramState& s) {
    if (!visible(s.cursor)) report("the cursor is at " + at_cell(s.cursor.row, s.cursor.column));
    if (!visible(s.position1))
        report("position1 is at " + at_cell(s.position1.row, s.position1.column));
    if (platform::machine().keys.size() > platform::key_buffer_capacity)
        report("the key buffer holds " + std::to_string(platform::machine().keys.size()));
}

void ProgramWatch::check_changed_rows(const state::ProgramState& s, bool all_rows) {
    platform::VgaAdapter& adapter = platform::machine().adapter;
    if (adapter.mode() != platform::VideoMode::vga_640x480) return;
    platform::DisplayMemory& memory = adapter.memory();
    if (all_rows) pending_rows_.set();
    if (memory.any_dirty()) {
        for (int line = 0; line < cell_size_px * visible_rows; ++line)
            if (memory.line_dirty(line)) pending_rows_.set(line / cell_size_px + 1);
        memory.clear_dirty();
    }
    // In editor mode the blinking bar covers part of the cursor's cell, which therefore cannot be
    // judged by its glyph.
    const std::optional<CellPosition> exempt =
        s.activity == state::Activity::editor ? std::optional(s.cursor) : std::nullopt;
    for (int row = 1; row <= visible_rows; ++row)
        if (pending_rows_.test(row)) check_row(row, exempt);
    // Taken out first because the loop puts cells back into deferred_cells_ while it runs; clear
    // is needed since a moved-from vector has no promised contents.
    const auto deferred = std::move(deferred_cells_);
    deferred_cells_.clear();
    // A cell its row's look has just found being drawn is looked at again next time, not twice
    // in one look.
    for (const CellPosition cell : deferred)
        if (cell == exempt)
            deferred_cells_.push_back(cell);
        else if (std::find(in_flight_.begin(), in_flight_.end(), cell) == in_flight_.end())
            check_cell(cell, false);
}

void ProgramWatch::check_row(int row, std::optional<CellPosition> exempt) {
    // Reset before the cells are looked at: check_cell sets the row again for a cell in flight,
    // and a reset at the end would lose that.
    pending_rows_.reset(row);
    const platform::DisplayMemory& memory = platform::machine().adapter.memory();
    std::bitset<visible_columns> changed;
    for (int line = 0; line < cell_size_px; ++line) {
        const std::size_t start =
            static_cast<std::size_t>((cell_size_px * (row - 1) + line) * scan_line_bytes);
        for (int column = 0; column < visible_columns; ++column) {
            const auto offset = static_cast<std::uint16_t>(start + column);
            const platform::PlaneBytes& now = memory.planes_at(offset);
            platform::PlaneBytes& seen = seen_planes_[offset];
            // As one word: a comparison of arrays is a call to memcmp, which the sanitizers
            // make slow.
            if (std::bit_cast<std::uint32_t>(now) == std::bit_cast<std::uint32_t>(seen)) continue;
            changed.set(column);
            // Copied for each differing byte, without stopping at the first, or the other lines
            // would count as newly drawn at the next look.
            seen = now;
        }
    }
    const state::CellField& cells = state::program_state().cells;
    for (std::int16_t column = 1; column <= visible_columns; ++column) {
        const CellPosition cell{static_cast<std::int16_t>(row), column};
        std::int16_t& seen_value = seen_values_[row][column];
        const bool value_changed = cells.value(cell.row, column) != seen_value;
        seen_value = cells.value(cell.row, column);
        const bool in_flight =
            std::find(in_flight_.begin(), in_flight_.end(), cell) != in_flight_.end();
        if (!changed.test(column - 1) && !value_changed && !in_flight) continue;
        // Kept for later, as its new bytes and value are already stored as seen and would not
        // bring it up again once the cursor moves on.
        if (cell == exempt) {
            if (std::find(deferred_cells_.begin(), deferred_cells_.end(), cell) ==
                deferred_cells_.end())
                deferred_cells_.push_back(cell);
            continue;
        }
        check_cell(cell, changed.test(column - 1));
    }
}

void ProgramWatch::check_cell(CellPosition cell, bool drawn) {
    const std::int16_t value = state::program_state().cells.value(cell.row, cell.column);
    std::int16_t& shown = shown_values_[cell.row][cell.column];
    const auto flight = std::find(in_flight_.begin(), in_flight_.end(), cell);
    const bool was_in_flight = flight != in_flight_.end();
    if (was_in_flight) in_flight_.erase(flight);
    if (in_range(value) &&
        cell_shows_value(platform::machine().adapter, font_, cell.row, cell.column, value)) {
        shown = value;
        return;
    }
    // A mismatch is excused while pixels still arrive, or once when the value is new. If 5 becomes
    // 9 with the glyph of 5 on screen, this look puts the cell in flight; at the next look without
    // new pixels was_in_flight is true and the cell is reported, while a partly drawn glyph earns
    // another look.
    if (in_range(value) && (drawn || (value != shown && !was_in_flight))) {
        in_flight_.push_back(cell);
        pending_rows_.set(cell.row);
        return;
    }
    report(value_problem(cell, value));
    // Taken as shown although it is not, so that finish does not excuse this cell as one just
    // being set.
    shown = value;
}

int WatchedRun::run(platform::Microseconds stop_at_us) {
    // A new watch for each run, made before the hook can call it. expected_table replaces font
    // where the program should hold something other than the whole file.
    watch_ = std::make_unique<ProgramWatch>(expected_table.value_or(font), check_interval);
    watch_each_service_call([this] { watch_->on_service_call(); });
    status_ = ProgramRun::run(stop_at_us);
    watch_->finish(status_ == 0 ? ProgramWatch::RunEnding::through_the_program
                                : ProgramWatch::RunEnding::stopped_from_outside);
    return status_;
}

std::vector<std::string> WatchedRun::problems(const std::vector<std::uint8_t>& help_page) const {
    std::vector<std::string> all = watch_->problems();
    for (const std::string& problem : end_problems(*this, status_, help_page))
        all.push_back(problem);
    return all;
}

std::vector<std::string> end_problems(const testing_support::ProgramRun& run, int status,
                                      const std::vector<std::uint8_t>& help_page) {
    std::vector<std::string> problems;
    if (run.hung()) problems.push_back("the run stopped making progress");
    for (const std::string& message : run.fatal_messages())
        problems.push_back("fatal report: " + message);
    // Such a run was cut off before an ending of its own, so there is nothing more to judge.
    if (status == testing_support::stopped_by_test || run.hung()) return problems;
    const std::optional<testing_support::RunEnd>& end = run.run_end();
    if (status != 0) problems.push_back("ended with status " + std::to_string(status));
    if (!end) {
        problems.push_back("ended without the end service");
    } else if (end->activity != state::Activity::help ||
               end->mode != platform::VideoMode::ega_640x350) {
        problems.push_back("ended elsewhere than on the help and exit screen");
    } else if (end->picture_rgb != help_page) {
        problems.push_back("ended on a help and exit screen unlike the page");
    }
    return problems;
}

// Made once by a run that ends after its first pass, then kept. The first call runs the whole
// program on the shared state::program_state() and platform::machine(), so take the page before
// starting a run of your own.
const std::vector<std::uint8_t>& reference_help_page() {
    static const std::vector<std::uint8_t> page = [] {
        testing_support::ProgramRun run;
        run.end_after_pass(1);
        run.run();
        return run.run_end() ? run.run_end()->picture_rgb : std::vector<std::uint8_t>{};
    }();
    return page;
}

}  // namespace reliability
