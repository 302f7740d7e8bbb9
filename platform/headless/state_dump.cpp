/*
 * Writes the program's state at the current machine time as one line of JSON, from a single
 * snapshot, so that all its values belong to the same moment.
 */
#include "platform/headless/state_dump.h"

#include "platform/headless/json_output.h"
#include "platform/machine.h"

namespace platform::headless {
namespace {

// The row comes first, then the column, the reverse of the usual x, y order.
std::string position_json(GridPosition p) {
    return "[" + std::to_string(p.row) + ", " + std::to_string(p.column) + "]";
}

}  // namespace

std::string state_dump_json() {
    const ProgramView* program = machine().program;
    // Before a program is registered, a default snapshot stands in, so the dump has the same
    // fields.
    const ProgramSnapshot s = program ? program->snapshot() : ProgramSnapshot{};
    std::string json =
        "{\"t\": " + seconds_text(machine().now_us) + ", \"passes\": " + std::to_string(s.passes) +
        ", \"activity\": \"" + activity_name(s.activity) +
        "\", \"delay\": " + std::to_string(s.delay_count) +
        ", \"cursor\": " + position_json(s.cursor) +
        ", \"position1\": " + position_json(s.position1) +
        ", \"last\": " + (s.last_character ? std::to_string(*s.last_character) : "null") +
        ", \"cells\": [";
    for (int row = 0; row < s.rows; ++row) {
        // Only rows after the first get a comma in front, which keeps the array valid JSON.
        json += row ? ", [" : "[";
        for (int column = 0; column < s.columns; ++column) {
            if (column) json += ", ";
            json += std::to_string(s.cells[static_cast<std::size_t>(row * s.columns + column)]);
        }
        json += "]";
    }
    return json + "]}\n";
}

}  // namespace platform::headless
