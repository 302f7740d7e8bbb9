/*
 * Builds JSON text by hand, by joining strings. The state dump takes one snapshot of the running
 * program and the machine's current time, and writes both as a single line ended by a newline. The
 * cells become an array of row arrays.
 */
#include "platform/headless/json_output.h"

#include <cstdio>

#include "platform/machine.h"

namespace platform::headless {
// Whole seconds and the remainder are formatted apart, in integers, so no rounding creeps in. 400
// us gives "0" and "000400", which is trimmed to "0.0004".
std::string seconds_text(Microseconds us) {
    std::string text = std::to_string(us / microseconds_per_second);
    const Microseconds fraction = us % microseconds_per_second;
    // Without this return a zero fraction would be trimmed to nothing and leave a bare point at
    // the end.
    if (fraction == 0) return text;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06lld", static_cast<long long>(fraction));
    std::string fraction_text(digits);
    fraction_text.erase(fraction_text.find_last_not_of('0') + 1);
    return text + "." + fraction_text;
}

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {

std::string position_json(GridPosition p) {
    return "[" + std::to_string(p.row) + ", " + std::to_string(p.column) + "]";
}

}  // namespace

std::string state_dump_json() {
    const ProgramView* program = machine().program;
    // With no program registered, the dump is still complete and shows a default snapshot.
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
        json += row ? ", [" : "[";
        for (int column = 0; column < s.columns; ++column) {
            if (column) json += ", ";
            // The cells lie row after row: with 80 columns, row 2, column 5 is index 165.
            json += std::to_string(s.cells[static_cast<std::size_t>(row * s.columns + column)]);
        }
        json += "]";
    }
    return json + "]}\n";
}

}  // namespace platform::headless
