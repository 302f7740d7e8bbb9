// The floor the window host is measured against: a plain SDL 2 program that shows the same
// picture changes through the same surface path (the window's own surface, changed cells sent
// as rectangles, at most once a display refresh, sleeping in between) and nothing else.
//   window_floor growing   2500 new 8 x 8 cells a second
//   window_floor editor    one 8 x 8 bar on and off at 10 Hz
//   window_floor help      one picture, then only waiting for events
// A second argument, a whole number, opens it at that scale: a window of 640 x 480 times it,
// each cell and the bar that many times larger, as the window shows them at that scale.
// It ends when its window is closed or on SIGTERM.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string_view>
#include <vector>

namespace {

constexpr int picture_width = 640;
constexpr int picture_height = 480;
constexpr int picture_cell = 8;
constexpr double cells_per_s = 2500.0;
constexpr Uint32 refresh_ms = 16;
constexpr Uint32 blink_ms = 100;

void fill(SDL_Surface* surface, const SDL_Rect& area, std::uint32_t colour) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = area.x; x < area.x + area.w; ++x) row[x] = colour;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view state = argc > 1 ? argv[1] : "help";
    const int scale = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const int width = picture_width * scale;
    const int height = picture_height * scale;
    const int cell = picture_cell * scale;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("FLOOR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) return 1;
    fill(surface, {0, 0, width, height}, 0xFF0000AAu);
    SDL_UpdateWindowSurface(window);

    std::mt19937 random(1);
    std::vector<SDL_Rect> changed;
    const Uint32 start_ms = SDL_GetTicks();
    std::int64_t cells_drawn = 0;
    bool bar_on = false;
    Uint32 next_ms = start_ms;
    for (;;) {
        SDL_Event event;
        const bool waits_for_ever = state == "help";
        const Uint32 now_ms = SDL_GetTicks();
        const int timeout_ms = next_ms > now_ms ? static_cast<int>(next_ms - now_ms) : 0;
        if (waits_for_ever ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout_ms)) {
            do {
                if (event.type == SDL_QUIT) {
                    SDL_Quit();
                    return 0;
                }
            } while (SDL_PollEvent(&event));
        }
        if (SDL_GetTicks() < next_ms) continue;
        changed.clear();
        if (state == "growing") {
            const auto due =
                static_cast<std::int64_t>((SDL_GetTicks() - start_ms) * cells_per_s / 1000);
            for (; cells_drawn < due; ++cells_drawn) {
                const SDL_Rect area{static_cast<int>(random() % (width / cell)) * cell,
                                    static_cast<int>(random() % (height / cell)) * cell, cell,
                                    cell};
                fill(surface, area, 0xFF000000u | (random() & 0xFFFFFFu));
                changed.push_back(area);
            }
            next_ms += refresh_ms;
        } else {
            bar_on = !bar_on;
            const SDL_Rect bar{40 * cell, 30 * cell, cell, cell};
            fill(surface, bar, bar_on ? 0xFF55FFFFu : 0xFF0000AAu);
            changed.push_back(bar);
            next_ms += blink_ms;
        }
        SDL_UpdateWindowSurfaceRects(window, changed.data(), static_cast<int>(changed.size()));
    }
}
