/*
 * Turns the machine's screen state into UTF-8 lines, with the display mode choosing the source:
 * the cells filled as text is printed, or the codes the attached program reports. Both paths
 * convert each code through the same helper and leave the machine unchanged.
 */
#include "platform/services/screen_text.h"

#include <span>

#include "platform/keyboard/pc_keyboard.h"
#include "platform/keyboard/utf8_text.h"

namespace platform {
namespace {

// A code with no character of its own (a control code, or none printed) shows blank.
void append_code(std::string& out, unsigned char code) {
    keyboard::append_utf8(out, keyboard::cp852_character(code).value_or(U' '));
}

std::string cells_text(const ProgramView* program) {
    std::vector<unsigned char> codes;
    if (program) codes = program->shown_codes();
    // With no program the list is still empty, so this yields a grid of spaces; a short list is
    // padded too, which keeps the indexing below in range.
    codes.resize(std::size_t{shown_cell_rows} * shown_cell_columns, ' ');
    std::string text;
    for (int row = 0; row < shown_cell_rows; ++row) {
        for (int column = 0; column < shown_cell_columns; ++column)
            append_code(text, codes[static_cast<std::size_t>(row * shown_cell_columns + column)]);
        text += '\n';
    }
    return text;
}

std::string printed_text(const TextCells& cells) {
    std::string text;
    // Line feeds of empty rows wait here until a later row has text: A, empty, B gives A, a blank
    // line, B, while empty rows at the end are never added.
    std::string blank_lines;
    for (const auto& row : cells) {
        std::size_t end = row.size();
        while (end > 0 && (row[end - 1] == 0 || row[end - 1] == ' ')) --end;
        if (end == 0) {
            blank_lines += '\n';
            continue;
        }
        text += blank_lines;
        blank_lines.clear();
        for (const unsigned char code : std::span(row).first(end)) append_code(text, code);
        text += '\n';
    }
    return text;
}

}  // namespace

std::string screen_text(const Machine& m) {
    if (m.adapter.mode() == VideoMode::ega_640x350) return printed_text(m.text_cells);
    return cells_text(m.program);
}

}  // namespace platform
