// Turning the frame buffer into window pixels the way the window host does it (the frame
// picture, then the scaler into a window of scale 1), against a memcpy of as many output
// bytes; and a frame where only one cell changed, against the full frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "automaton/program_state.h"
#include "bench/bench_machine.h"
#include "glyphs/draw_glyphs.h"
#include "platform/machine.h"
#include "platform/sdl/frame_picture.h"
#include "platform/sdl/picture_scaler.h"

namespace {

constexpr int frame_lines = 480;
constexpr std::size_t frame_pixels = std::size_t{platform::screen_width} * frame_lines;
constexpr std::size_t frame_bytes = frame_pixels * sizeof(std::uint32_t);
// Row 43, column 43: the first cell the growth sets.
constexpr std::int16_t cell_pixel_row = 336;
constexpr std::int16_t cell_byte_column = 42;
constexpr std::int16_t cell_foreground = 11;
constexpr std::int16_t cell_background = 1;

// The frame picture and a window surface of scale 1, as the window host keeps them.
class WindowPixels {
  public:
    WindowPixels() : surface_(frame_pixels) {
        scaler_.configure(platform::screen_width, frame_lines, platform::screen_width, frame_lines);
    }

    // What the host does when it shows a frame: take in the changes, redraw where they are.
    void show(platform::VgaAdapter& adapter) {
        for (const platform::sdl::PixelRect& area : picture_.update(adapter))
            scaler_.draw(picture_.pixels(), scaler_.target_area(area), surface_.data(),
                         platform::screen_width);
        benchmark::DoNotOptimize(surface_.data());
        benchmark::ClobberMemory();
    }

  private:
    platform::sdl::FramePicture picture_;
    platform::sdl::PictureScaler scaler_;
    std::vector<std::uint32_t> surface_;
};

// The opening picture, and the same with every plane byte inverted: shown in turn, every
// 8-pixel group of every line changes.
std::unique_ptr<platform::VgaAdapter> inverted_copy(const platform::VgaAdapter& adapter) {
    auto inverted = std::make_unique<platform::VgaAdapter>(adapter);
    platform::DisplayMemory& memory = inverted->memory();
    const std::size_t bytes = std::size_t{platform::bytes_per_line} * frame_lines;
    for (int p = 0; p < platform::plane_count; ++p)
        for (std::size_t offset = 0; offset < bytes; ++offset) {
            const auto at = static_cast<std::uint16_t>(offset);
            memory.set_byte(p, at, static_cast<std::uint8_t>(~memory.byte(p, at)));
        }
    return inverted;
}

void window_pixels_full_frame(benchmark::State& bench_state) {
    const bench::StartedProgram program;
    platform::VgaAdapter& opening = platform::machine().adapter;
    const std::unique_ptr<platform::VgaAdapter> inverted = inverted_copy(opening);
    platform::VgaAdapter* const screens[] = {&opening, inverted.get()};
    WindowPixels window;
    window.show(opening);
    std::size_t shown = 0;
    for (auto _ : bench_state) {
        platform::VgaAdapter& screen = *screens[++shown % 2];
        screen.memory().mark_all_dirty();
        window.show(screen);
    }
}
BENCHMARK(window_pixels_full_frame);

// One glyph drawn at the same cell each frame, two characters in turn so that it changes.
void window_pixels_one_new_cell(benchmark::State& bench_state) {
    const bench::StartedProgram program;
    platform::VgaAdapter& adapter = platform::machine().adapter;
    const glyphs::FontTable& font = automaton::state().font;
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

// The two steps of the full frame apart, to show where its time goes.
void frame_picture_full_frame(benchmark::State& bench_state) {
    const bench::StartedProgram program;
    platform::VgaAdapter& opening = platform::machine().adapter;
    const std::unique_ptr<platform::VgaAdapter> inverted = inverted_copy(opening);
    platform::VgaAdapter* const screens[] = {&opening, inverted.get()};
    platform::sdl::FramePicture picture;
    picture.update(opening);
    std::size_t shown = 0;
    for (auto _ : bench_state) {
        platform::VgaAdapter& screen = *screens[++shown % 2];
        screen.memory().mark_all_dirty();
        benchmark::DoNotOptimize(picture.update(screen).size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(frame_picture_full_frame);

void scaler_full_frame(benchmark::State& bench_state) {
    const std::vector<std::uint32_t> picture(frame_pixels, 0xFF0000AAu);
    std::vector<std::uint32_t> surface(frame_pixels);
    platform::sdl::PictureScaler scaler;
    scaler.configure(platform::screen_width, frame_lines, platform::screen_width, frame_lines);
    const platform::sdl::PixelRect whole{0, 0, platform::screen_width, frame_lines};
    for (auto _ : bench_state) {
        scaler.draw(picture.data(), whole, surface.data(), platform::screen_width);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(scaler_full_frame);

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
