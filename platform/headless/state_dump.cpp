#include "platform/headless/state_dump.h"

#include "automaton/program_state.h"
#include "platform/headless/json_output.h"
#include "platform/machine.h"

namespace platform::headless {
namespace {

std::string activity_name(automaton::Activity activity) {
    switch (activity) {
        case automaton::Activity::growing:
            return "growing";
        case automaton::Activity::editor:
            return "editor";
        case automaton::Activity::help:
            return "help";
    }
    return "growing";
}

std::string position_json(automaton::CellPosition p) {
    return "[" + std::to_string(p.row) + ", " + std::to_string(p.column) + "]";
}

}  // namespace

std::string state_dump_json() {
    const automaton::ProgramState& s = automaton::state();
    const bool has_last =
        s.activity == automaton::Activity::editor && !s.editor.last_character.empty();
    std::string json =
        "{\"t\": " + seconds_text(machine().now_us) + ", \"passes\": " + std::to_string(s.passes) +
        ", \"activity\": \"" + activity_name(s.activity) +
        "\", \"delay\": " + std::to_string(s.delay_count) +
        ", \"cursor\": " + position_json(s.cursor) +
        ", \"position1\": " + position_json(s.position1) + ", \"last\": " +
        (has_last ? std::to_string(static_cast<unsigned char>(s.editor.last_character[0]))
                  : "null") +
        ", \"cells\": [";
    for (std::int16_t row = 0; row < automaton::field_rows; ++row) {
        json += row ? ", [" : "[";
        for (std::int16_t column = 0; column < automaton::field_columns; ++column) {
            if (column) json += ", ";
            json += std::to_string(s.cells.value(row, column));
        }
        json += "]";
    }
    return json + "]}\n";
}

}  // namespace platform::headless
