#pragma once
// The window and what it shows: the frame picture letterboxed at 4:3 and sharply scaled,
// drawn by the program itself into the window's own surface, and only where it changed.
// A plain surface costs a tenth of the CPU and memory of an accelerated renderer when the
// GPU is emulated, and the picture is small; it never waits for the display's refresh.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine_time.h"
#include "platform/sdl/x_errors.h"
#include "platform/window/command_line.h"
#include "platform/window/window_picture.h"

namespace platform::sdl {

// Half the picture a side: smaller, its cells could not be told apart.
inline constexpr int minimum_window_width = 320;
inline constexpr int minimum_window_height = 240;

struct WindowLayout {
    window::WindowStart start = window::WindowStart::windowed;
    std::optional<int> scale;  // nothing: the largest whole multiple that fits the desktop
};

struct PixelSize {
    int width;
    int height;
};

class WindowPresenter {
  public:
    WindowPresenter() = default;
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // At a whole multiple of 640 x 480, windowed or on the full screen. False, with the
    // reason, when there is no display to open it on.
    bool open(const WindowLayout& layout, std::string& failure_reason);
    // The window's icon from the adapter's picture as it stands.
    void set_icon(const VgaAdapter& adapter);
    void close();

    // Whether present would show anything new.
    bool needs_present(const VgaAdapter& adapter) const {
        return redraw_all_ || picture_.changed(adapter);
    }
    // Brings the window up to date with the adapter and shows what changed, or all of it
    // when the window needs it.
    void present(VgaAdapter& adapter);
    // The window's contents were lost or it changed size: the next present draws it all.
    void redraw_all() { redraw_all_ = true; }

    // Done before an X error or the lost display ends the process; it must not ask the X
    // server for anything.
    void before_x_ends_program(std::function<void()> last_words) {
        x_errors_.before_ending(std::move(last_words));
    }

    void toggle_fullscreen();
    void set_title(const std::string& title);
    // An error box over the window, until it is closed.
    void show_message(const std::string& title, const std::string& text);
    Microseconds refresh_period_us() const;
    // The desktop of the display the window is on; nothing when SDL cannot tell.
    std::optional<PixelSize> desktop_size() const;

  private:
    // The pixels to paint: the surface's own, or for a surface of another pixel format, the
    // staging copy (then new_staging says whether it was just made).
    window::SurfacePixels paint_target(SDL_Surface& surface, bool& new_staging);
    PixelSize shown_part(const SDL_Surface& surface) const;
    void convert_staging(SDL_Surface& surface, const std::vector<window::PixelRect>& painted) const;

    // First made and last gone, around SDL's video.
    XErrorHandling x_errors_;
    bool video_started_ = false;
    SDL_Window* window_ = nullptr;
    window::WindowPicture picture_;
    bool redraw_all_ = true;
    std::vector<SDL_Rect> update_rects_;
    // The window's size before it went to the full screen, to come back to.
    PixelSize windowed_size_{0, 0};
    // The window in 0xAARRGGBB for surfaces of another pixel format.
    std::vector<std::uint32_t> staging_;
    int staging_width_ = 0;
    int staging_height_ = 0;
};

}  // namespace platform::sdl
