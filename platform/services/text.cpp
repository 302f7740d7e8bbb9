// Text in the display mode in force, and the fatal report that uses it.
#include <algorithm>
#include <string>

#include "platform/machine.h"
#include "platform/services.h"
#include "platform/services/service_call.h"
#include "platform/vga/display_font.h"

namespace platform {

namespace {

constexpr int glyph_width = 8;

constexpr int colour_numbers = 16;
constexpr int ega_colour_values = 64;

void check_range(int value, int count) {
    if (value < 0 || value >= count) throw Failure(FailureNumber::illegal_function_call);
}

void check_text_mode(const Machine& m) {
    if (m.adapter.mode() == VideoMode::none) throw Failure(FailureNumber::illegal_function_call);
}

void scroll_up_one_row(Machine& m) {
    std::copy(m.text_cells.begin() + 1, m.text_cells.end(), m.text_cells.begin());
    m.text_cells.back() = {};
    VgaAdapter& adapter = m.adapter;
    const int height = adapter.height();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < screen_width; ++x) {
            const int from = y + display_glyph_height;
            adapter.set_pixel(x, y, from < height ? adapter.pixel(x, from) : 0);
        }
}

void next_row(Machine& m) {
    m.text.column = 1;
    if (m.text.row < text_rows) {
        ++m.text.row;
    } else {
        scroll_up_one_row(m);
    }
}

void draw_character(Machine& m, unsigned char code) {
    const int left = glyph_width * (m.text.column - 1);
    const int top = display_glyph_height * (m.text.row - 1);
    m.text_cells[m.text.row - 1][m.text.column - 1] = code;
    const auto& glyph = display_font_8x14[code];
    for (int line = 0; line < display_glyph_height; ++line)
        for (int x = 0; x < glyph_width; ++x) {
            const bool set = (glyph[line] >> (7 - x)) & 1;
            m.adapter.set_pixel(left + x, top + line, set ? m.text_foreground : 0);
        }
}

}  // namespace

// The background colour is an EGA colour value that becomes palette entry 0, so every pixel
// of colour 0 changes at once. Nothing changes when either colour is out of range.
void text_colours(int foreground, int background) {
    pass_to_host();
    check_range(foreground, colour_numbers);
    check_range(background, ega_colour_values);
    Machine& m = machine();
    m.text_foreground = foreground;
    if (m.adapter.mode() == VideoMode::ega_640x350) {
        m.adapter.palette().set_attribute(0, static_cast<std::uint8_t>(background));
        m.adapter.memory().mark_all_dirty();
    }
}

void text_colours(int foreground) {
    pass_to_host();
    check_range(foreground, colour_numbers);
    machine().text_foreground = foreground;
}

void print(std::string_view bytes, LineEnd line_end) {
    pass_to_host();
    Machine& m = machine();
    check_text_mode(m);
    for (const char byte : bytes) {
        draw_character(m, static_cast<unsigned char>(byte));
        if (++m.text.column > text_columns) next_row(m);
    }
    if (line_end == LineEnd::newline) next_row(m);
}

void clear_screen() {
    pass_to_host();
    Machine& m = machine();
    check_text_mode(m);
    m.adapter.memory().clear();
    m.text = TextPosition{};
    m.text_cells = TextCells{};
}

inline constexpr int fatal_exit_status = 1;
inline constexpr int report_colour = colour::light_grey;
inline constexpr int report_background_ega_black = 0;

// Nothing is left to catch this failure: say which it was, wait for a key, and end. The
// status is not 0, so that whoever started the program knows it did not end by choice.
void fatal_report(const Failure& failure) {
    const std::string message = "Failure " + std::to_string(static_cast<int>(failure.number())) +
                                ": " + std::string(describe(failure.number()));
    if (Host* host = machine().host) host->fatal_report(message);
    set_mode(VideoMode::ega_640x350);
    text_colours(report_colour, report_background_ega_black);
    // The mode may already be in force with the help screen on it: start on a blank page.
    clear_screen();
    print(message, LineEnd::newline);
    print("Press any key to end.", LineEnd::none);
    wait_for_key();
    end_program(fatal_exit_status);
}

}  // namespace platform
