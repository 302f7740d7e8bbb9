#include "platform/sdl/window_presenter.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/image/frame_pixels.h"
#include "platform/sdl/shown_size.h"
#include "platform/sdl/standard_error_muted.h"
#include "platform/vga/video_mode.h"
#include "platform/window/picture_scaler.h"
#include "platform/window/user_messages.h"

namespace platform::sdl {
namespace {

constexpr int picture_width = screen_width;
constexpr int picture_height_max = mode_height(VideoMode::vga_640x480);
constexpr int fallback_refresh_hz = 60;
constexpr int window_icon_size_px = 64;

// RGB888 is 32 bits a pixel in SDL, its top byte unused, so 0xAARRGGBB words can be written there
// unchanged.
bool takes_argb_directly(const SDL_Surface& surface) {
    return surface.format->format == SDL_PIXELFORMAT_ARGB8888 ||
           surface.format->format == SDL_PIXELFORMAT_RGB888;
}

// When it finds no display, SDL falls back to drivers that show nothing. They count as a
// display only when asked for by name.
bool shows_nothing_unasked() {
    // Needs SDL's video started: before that the driver name is null, which a string_view cannot
    // take.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    // The hint also reads the SDL_VIDEODRIVER environment variable, so a driver named there counts
    // as asked for.
    return (driver == "offscreen" || driver == "dummy") &&
           SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr;
}

std::string no_display_reason() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return "no display found (DISPLAY is not set)";
    return std::string("no display found at DISPLAY=") + display;
}

bool start_video(std::string& failure_reason) {
    const StandardErrorMuted muted;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure_reason = SDL_GetError();
        return false;
    }
    if (shows_nothing_unasked()) {
        // Undone here because the caller sets video_started_ only on success, so close would not
        // quit it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        failure_reason = no_display_reason();
        return false;
    }
    return true;
}

// The scale asked for, or the largest that fits the desktop; a scale too large for it gives
// way to that, with a line on standard error (a title bar off the screen cannot be grabbed).
int window_scale(std::optional<int> asked) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return asked.value_or(1);
    const int fitting =
        window::largest_fitting_scale(usable.w, usable.h, picture_width, picture_height_max);
    if (!asked) return fitting;
    if (*asked > fitting)
        window::say(stderr,
                    window::scale_too_large_line(*asked, fitting, usable.w, usable.h) + "\n");
    return std::min(*asked, fitting);
}

}  // namespace

WindowPresenter::~WindowPresenter() {
    close();
}

bool WindowPresenter::open(const WindowLayout& layout, std::string& failure_reason) {
    // Without this the window surface is drawn through an accelerated renderer after all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!start_video(failure_reason)) return false;
    video_started_ = true;
    const int scale = window_scale(layout.scale);
    // Started on the full screen, the window keeps its size for when it leaves it.
    const Uint32 fullscreen =
        layout.start == window::WindowStart::fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    window_ = SDL_CreateWindow(window::window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               picture_width * scale, picture_height_max * scale,
                               SDL_WINDOW_RESIZABLE | fullscreen);
    if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
        failure_reason = SDL_GetError();
        close();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, minimum_window_width, minimum_window_height);
    windowed_size_ = {picture_width * scale, picture_height_max * scale};
    return true;
}

void WindowPresenter::set_icon(const VgaAdapter& adapter) {
    constexpr int rgb_bytes = 3;
    if (window_ == nullptr || adapter.height() == 0) return;
    RgbPicture icon = scale_by_area(frame_centre_square(adapter), window_icon_size_px);
    // SDL only reads the pixels, and copies them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(icon.rgb.data(), icon.width, icon.height, 8 * rgb_bytes,
                                           icon.width * rgb_bytes, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) return;  // the window simply has no icon
    SDL_SetWindowIcon(window_, surface);
    // Frees only the surface; the pixels belong to icon, which must outlive it.
    SDL_FreeSurface(surface);
}

// The window goes before the video it depends on. Clearing both members makes a second call
// harmless, as when the destructor follows a failed open.
void WindowPresenter::close() {
    if (video_started_) x_errors_.window_ending();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started_ = false;
}

Microseconds WindowPresenter::refresh_period_us() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    int refresh_hz = fallback_refresh_hz;
    // SDL reports a rate of 0 when it does not know it; the fallback then also keeps the division
    // below from dividing by zero.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        refresh_hz = mode.refresh_rate;
    return microseconds_per_second / refresh_hz;
}

std::optional<PixelSize> WindowPresenter::desktop_size() const {
    SDL_DisplayMode mode{};
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return std::nullopt;
    return PixelSize{mode.w, mode.h};
}

// SDL takes the desktop's size as the window's on entering the full screen, and may keep it
// on leaving where no window manager gave it (or none runs): the size the window had is asked
// for again, which puts SDL's idea of it right.
void WindowPresenter::toggle_fullscreen() {
    const bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (fullscreen) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowed_size_.width, windowed_size_.height);
    } else {
        SDL_GetWindowSize(window_, &windowed_size_.width, &windowed_size_.height);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    redraw_all_ = true;
}

void WindowPresenter::set_title(const std::string& title) {
    if (window_ != nullptr) SDL_SetWindowTitle(window_, title.c_str());
}

void WindowPresenter::show_message(const std::string& title, const std::string& text) {
    // A desktop that cannot show it leaves standard error, which has the reason already.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window_);
}

void WindowPresenter::present(VgaAdapter& adapter) {
    if (window_ == nullptr) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    bool new_staging = false;
    const window::SurfacePixels target = paint_target(*surface, new_staging);
    const window::Repaint repaint =
        redraw_all_ || new_staging ? window::Repaint::everything : window::Repaint::changes;
    const std::vector<window::PixelRect>& painted = picture_.paint(adapter, target, repaint);
    if (!takes_argb_directly(*surface)) convert_staging(*surface, painted);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (painted.size() == 1 && painted.front() == window::PixelRect{0, 0, surface->w, surface->h}) {
        SDL_UpdateWindowSurface(window_);
    } else if (!painted.empty()) {
        update_rects_.clear();
        for (const window::PixelRect& area : painted)
            update_rects_.push_back({area.x, area.y, area.width, area.height});
        SDL_UpdateWindowSurfaceRects(window_, update_rects_.data(),
                                     static_cast<int>(update_rects_.size()));
    }
    redraw_all_ = false;
}

// Where SDL may believe in a full screen the window manager never gave, the picture is fitted
// to the part of the surface the window really shows.
PixelSize WindowPresenter::shown_part(const SDL_Surface& surface) const {
    PixelSize shown{surface.w, surface.h};
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) return shown;
    if (const auto real = shown_window_size(window_)) {
        shown.width = std::min(shown.width, real->width);
        shown.height = std::min(shown.height, real->height);
    }
    return shown;
}

window::SurfacePixels WindowPresenter::paint_target(SDL_Surface& surface, bool& new_staging) {
    const PixelSize shown = shown_part(surface);
    if (takes_argb_directly(surface))
        return {static_cast<std::uint32_t*>(surface.pixels), shown.width, shown.height,
                surface.pitch / static_cast<int>(sizeof(std::uint32_t))};
    if (shown.width != staging_width_ || shown.height != staging_height_) {
        staging_width_ = shown.width;
        staging_height_ = shown.height;
        staging_.assign(static_cast<std::size_t>(shown.width) * shown.height, 0);
        new_staging = true;
    }
    return {staging_.data(), shown.width, shown.height, shown.width};
}

void WindowPresenter::convert_staging(SDL_Surface& surface,
                                      const std::vector<window::PixelRect>& painted) const {
    for (const window::PixelRect& area : painted) {
        const std::uint32_t* from =
            staging_.data() + static_cast<std::ptrdiff_t>(area.y) * staging_width_ + area.x;
        auto* to = static_cast<std::uint8_t*>(surface.pixels) +
                   static_cast<std::ptrdiff_t>(area.y) * surface.pitch +
                   static_cast<std::ptrdiff_t>(area.x) * surface.format->BytesPerPixel;
        SDL_ConvertPixels(area.width, area.height, SDL_PIXELFORMAT_ARGB8888, from,
                          staging_width_ * static_cast<int>(sizeof(std::uint32_t)),
                          surface.format->format, to, surface.pitch);
    }
}

}  // namespace platform::sdl
