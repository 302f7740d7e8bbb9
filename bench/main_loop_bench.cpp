// One pass of the main loop at delay count 0 with no pacing, against the least a pass could
// cost: the same two random numbers picking a cell and its 32 bytes stored into flat planes.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "automaton/main_loop.h"
#include "bench/bench_machine.h"
#include "platform/machine.h"
#include "state/program_state.h"

namespace {

constexpr int planes = 4;
constexpr int line_bytes = platform::bytes_per_line;
constexpr int plane_bytes = line_bytes * 480;
constexpr int cell_lines = state::cell_height_px;
constexpr int rows = state::last_row;
constexpr int columns = state::last_column;

// The random service's own generator, without its service call.
float next_random(std::uint32_t& state) {
    state = platform::next_random_state(state);
    return platform::random_fraction(state);
}

int random_index(int count, float u) {
    return static_cast<int>(std::nearbyint(count * static_cast<double>(u) + 1.5)) - 1;
}

void main_loop_pass(benchmark::State& bench_state) {
    const bench::StartedProgram program;
    for (auto _ : bench_state) automaton::run_pass();
    benchmark::DoNotOptimize(state::program_state().passes);
}
BENCHMARK(main_loop_pass);

void plain_random_cell_stores(benchmark::State& bench_state) {
    std::vector<std::uint8_t> frame(planes * plane_bytes);
    const std::array<std::uint8_t, cell_lines> glyph_rows{0x18, 0x3C, 0x66, 0x66,
                                                          0x7E, 0x66, 0x66, 0x00};
    std::uint32_t random_state = platform::initial_random_state;
    for (auto _ : bench_state) {
        const int row = random_index(rows, next_random(random_state));
        const int column = random_index(columns, next_random(random_state));
        const int offset = (row - 1) * cell_lines * line_bytes + column - 1;
        for (int plane = 0; plane < planes; ++plane)
            for (int line = 0; line < cell_lines; ++line)
                frame[plane * plane_bytes + offset + line * line_bytes] = glyph_rows[line];
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(frame.data());
}
BENCHMARK(plain_random_cell_stores);

}  // namespace
