/*
 * Builds JSON text by hand. The state dump takes one snapshot of the program and strings its
 * fields onto a single line, with the cell field as an array of rows. The quoting of strings is a
 * separate piece, which the dump does not call.
 */
#include "platform/headless/json_output.h"

#include <cstdio>

#include "platform/keyboard/utf8_text.h"
#include "platform/machine.h"

namespace platform::headless {

// UTF-8 goes out as it is; only what JSON requires is escaped, and a byte that is no part of
// a UTF-8 character becomes U+FFFD, so that the output stays UTF-8 a JSON reader takes.
std::string json_string(std::string_view text) {
    std::string out = "\"";
    while (!text.empty()) {
        const char c = text.front();
        // Where char is signed, a byte such as 0xC3 would be negative and pass for a control
        // character below.
        const auto byte = static_cast<unsigned char>(c);
        std::size_t used = 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else if (byte < 0x80) {
            out += c;
        } else if ((used = keyboard::utf8_sequence_length(text)) > 0) {
            out += text.substr(0, used);
        } else {
            // The failed test left used at 0; with no byte taken off, the loop would not end.
            used = 1;
            out += "\\ufffd";
        }
        text.remove_prefix(used);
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
    // With no program set, a default snapshot is written rather than reading through null.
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
            // Cells lie row by row: with 80 columns, row 2, column 5 is index 165.
            json += std::to_string(s.cells[static_cast<std::size_t>(row * s.columns + column)]);
        }
        json += "]";
    }
    return json + "]}\n";
}

}  // namespace platform::headless
