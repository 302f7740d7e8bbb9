// Turning the frame buffer into window pixels the way the window host does it (the window
// picture on a window surface of scale 1 and 2), beside a memcpy of as many output bytes; and
// a frame where only one cell changed. Figures for information.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_machine.h"
#include "glyphs/draw_glyphs.h"
#include "platform/machine.h"
#include "platform/window/window_picture.h"
#include "state/program_state.h"

namespace {

constexpr int frame_lines = 480;
constexpr std::size_t frame_pixels = std::size_t{platform::screen_width} * frame_lines;
constexpr std::size_t frame_bytes = frame_pixels * sizeof(std::uint32_t);
// Row 43, column 43: the first cell the growth sets.
constexpr std::int16_t cell_pixel_row = 336;
constexpr std::int16_t cell_byte_column = 42;
constexpr std::int16_t cell_foreground = 11;
constexpr std::int16_t cell_background = 1;

// The window picture and a window surface, as the window host keeps them.
class WindowPixels {
  public:
    explicit WindowPixels(int scale = 1)
        : width_(platform::screen_width * scale),
          height_(frame_lines * scale),
          surface_(std::size_t{frame_pixels} * scale * scale) {}

    // What the host does when it shows a frame: paint what changed into the surface.
    void show(platform::VgaAdapter& adapter) {
        const platform::window::SurfacePixels surface{surface_.data(), width_, height_, width_};
        benchmark::DoNotOptimize(
            picture_.paint(adapter, surface, platform::window::Repaint::changes).size());
        benchmark::DoNotOptimize(surface_.data());
        benchmark::ClobberMemory();
    }

  private:
    int width_;
    int height_;
    platform::window::WindowPicture picture_;
    std::vector<std::uint32_t> surface_;
};

// The opening picture, and the same with every plane byte inverted: shown in turn, every
// 8-pixel group of every line changes.
std::unique_ptr<platform::VgaAdapter> inverted_copy(const platform::VgaAdapter& adapter) {
    auto inverted = std::make_unique<platform::VgaAdapter>(adapter);
    const platform::DisplayMemory& memory = inverted->memory();
    const std::size_t bytes = std::size_t{platform::bytes_per_line} * frame_lines;
    inverted->out(platform::graphics_index_port, platform::bit_mask_index);
    inverted->out(platform::graphics_data_port, platform::all_bits);
    inverted->out(platform::sequencer_index_port, platform::map_mask_index);
    for (int p = 0; p < platform::plane_count; ++p) {
        inverted->out(platform::sequencer_data_port, static_cast<std::uint8_t>(1 << p));
        for (std::size_t offset = 0; offset < bytes; ++offset) {
            const auto at = static_cast<std::uint16_t>(offset);
            inverted->write(at, static_cast<std::uint8_t>(~memory.byte(p, at)));
        }
    }
    inverted->out(platform::sequencer_data_port, platform::all_planes);
    return inverted;
}

// Every frame all new: the opening picture and its inverse in turn.
void show_full_frames(benchmark::State& bench_state, int scale) {
    const bench::StartedProgram program;
    platform::VgaAdapter& opening = platform::machine().adapter;
    const std::unique_ptr<platform::VgaAdapter> inverted = inverted_copy(opening);
    platform::VgaAdapter* const screens[] = {&opening, inverted.get()};
    WindowPixels window(scale);
    window.show(opening);
    std::size_t shown = 0;
    for (auto _ : bench_state) {
        platform::VgaAdapter& screen = *screens[++shown % 2];
        screen.memory().mark_all_dirty();
        window.show(screen);
    }
}

void window_pixels_full_frame(benchmark::State& bench_state) {
    show_full_frames(bench_state, 1);
}
BENCHMARK(window_pixels_full_frame);

// The window a 1920 x 1080 desktop opens: the picture scaled by repeating pixels.
void window_pixels_full_frame_scale_2(benchmark::State& bench_state) {
    show_full_frames(bench_state, 2);
}
BENCHMARK(window_pixels_full_frame_scale_2);

// One glyph drawn at the same cell each frame, two characters in turn so that it changes.
void window_pixels_one_new_cell(benchmark::State& bench_state) {
    const bench::StartedProgram program;
    platform::VgaAdapter& adapter = platform::machine().adapter;
    const state::FontTable& font = state::program_state().font;
    const std::string characters[] = {"A", "B"};
    WindowPixels window;
    window.show(adapter);
    std::size_t drawn = 0;
    for (auto _ : bench_state) {
        glyphs::draw_glyphs(characters[++drawn % 2], font, cell_foreground, cell_background,
                            cell_pixel_row, cell_byte_column);
        window.show(adapter);
    }
}
BENCHMARK(window_pixels_one_new_cell);

void memcpy_frame_bytes(benchmark::State& bench_state) {
    const std::vector<std::uint32_t> source(frame_pixels, 0xFF0000AAu);
    std::vector<std::uint32_t> target(frame_pixels);
    for (auto _ : bench_state) {
        std::memcpy(target.data(), source.data(), frame_bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(memcpy_frame_bytes);

}  // namespace
