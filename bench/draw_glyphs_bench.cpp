// draw_glyphs of one character in the colours of a cell, against storing the same glyph rows
// into four flat planes with 32 plain byte stores.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_machine.h"
#include "glyphs/draw_glyphs.h"
#include "platform/services.h"
#include "platform/vga/video_mode.h"
#include "state/program_state.h"
#include "tests/support/font_fixture.h"

namespace {

constexpr std::int16_t cell_foreground = platform::colour::light_cyan;
constexpr std::int16_t cell_background = platform::colour::blue;
// Row 43, column 43: the first cell the growth sets.
constexpr std::int16_t pixel_row = 336;
constexpr std::int16_t byte_column = 42;
constexpr unsigned char drawn_code = 'A';

constexpr int planes = 4;
constexpr int line_bytes = platform::bytes_per_line;
constexpr int plane_bytes = line_bytes * 480;
constexpr int cell_lines = state::cell_height_px;

void draw_glyphs_one_character(benchmark::State& bench_state) {
    const bench::StartedProgram program;
    const std::string text(1, static_cast<char>(drawn_code));
    const state::FontTable& font = state::program_state().font;
    for (auto _ : bench_state)
        glyphs::draw_glyphs(text, font, cell_foreground, cell_background, pixel_row, byte_column);
}
BENCHMARK(draw_glyphs_one_character);

// Light cyan (1011b) on blue (0001b): plane 0 all set, planes 1 and 3 the glyph, plane 2 clear.
void plain_glyph_stores(benchmark::State& bench_state) {
    const std::vector<std::uint8_t> font = testing_support::patterned_font();
    std::vector<std::uint8_t> frame(planes * plane_bytes);
    const int offset = pixel_row * line_bytes + byte_column;
    const std::uint8_t* glyph = &font[drawn_code * state::glyph_record_bytes];
    std::uint8_t* plane0 = &frame[offset];
    std::uint8_t* plane1 = plane0 + plane_bytes;
    std::uint8_t* plane2 = plane1 + plane_bytes;
    std::uint8_t* plane3 = plane2 + plane_bytes;
    for (auto _ : bench_state) {
        for (int line = 0; line < cell_lines; ++line) plane0[line * line_bytes] = 0xFF;
        for (int line = 0; line < cell_lines; ++line) plane1[line * line_bytes] = glyph[line];
        for (int line = 0; line < cell_lines; ++line) plane2[line * line_bytes] = 0x00;
        for (int line = 0; line < cell_lines; ++line) plane3[line * line_bytes] = glyph[line];
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(frame.data());
}
BENCHMARK(plain_glyph_stores);

}  // namespace
