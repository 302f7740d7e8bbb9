#pragma once
// What a host may know of the program it runs: the program hands this view to the machine
// when it starts, so a host watches it (the pass count, the state for a dump) without
// including any part of the program.
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// What the program is doing.
enum class Activity : std::uint8_t { growing, editor, help };

// Its name in a dump or the window host's stats.
inline const char* activity_name(Activity activity) {
    switch (activity) {
        case Activity::growing:
            return "growing";
        case Activity::editor:
            return "editor";
        case Activity::help:
            return "help";
    }
    return "growing";
}

struct GridPosition {
    std::int16_t row;
    std::int16_t column;
};

// A copy of the program state, taken when a host asks for it.
struct ProgramSnapshot {
    std::int64_t passes = 0;
    Activity activity = Activity::growing;
    std::int16_t delay_count = 0;
    GridPosition cursor{};
    GridPosition position1{};
    // Editor mode's last character written, while editor mode runs and has written one.
    std::optional<unsigned char> last_character;
    // The whole cell field, border ring included, row after row.
    int rows = 0;
    int columns = 0;
    std::vector<std::int16_t> cells;
};

// The cells the program draws characters in, as the 640 x 480 screen shows them.
inline constexpr int shown_cell_rows = 60;
inline constexpr int shown_cell_columns = 80;

class ProgramView {
  public:
    // The growth steps made so far; cheap, as a host may read it at every service call.
    virtual std::int64_t passes() const = 0;
    virtual Activity activity() const = 0;
    virtual ProgramSnapshot snapshot() const = 0;
    // The character code each cell shows, row after row, shown_cell_rows x
    // shown_cell_columns; a cell never written shows a space.
    virtual std::vector<unsigned char> shown_codes() const = 0;

  protected:
    ~ProgramView() = default;
};

// The program hands over its view once its state exists; it stays in use until the next
// machine starts.
void show_program(const ProgramView& view);

}  // namespace platform
