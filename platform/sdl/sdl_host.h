#pragma once
// The host in a window: keys from the window's keyboard, the frame shown through the
// palette at most one display refresh after it changed, the speaker on the audio device,
// and machine time held to the wall clock by sleeping.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/font_location.h"
#include "platform/host.h"
#include "platform/keyboard/pc_keyboard.h"
#include "platform/sdl/pace_stats.h"
#include "platform/sdl/screen_captures.h"
#include "platform/sdl/speaker.h"
#include "platform/sdl/window_presenter.h"
#include "platform/wall_clock.h"

namespace platform::sdl {

struct HostSettings {
    WindowLayout window;
    // Nothing: the program's working folder.
    std::optional<std::filesystem::path> screenshot_folder;
    FontAdvice font_advice;
};

class SdlHost : public Host {
  public:
    // Nothing when there is no display for the window, with the reason.
    static std::unique_ptr<SdlHost> open(const HostSettings& settings, std::string& failure_reason);

    void service_call() override;
    void mode_set(VideoMode mode) override;
    void tone(int frequency_hz, float duration_ticks) override;
    void fatal_report(std::string_view message) override;
    void file_failed(const FileFailure& failure) override;
    void file_read_short(const ShortRead& read) override;
    void end(int status) override;

  private:
    SdlHost() = default;

    Microseconds wall_us() const;
    void refresh(Microseconds now_us);
    Microseconds refresh_leeway_us() const;
    void keep_pace(Microseconds now_us);
    void hold_still();
    std::int64_t pass_empty_reads(std::int64_t most) override;
    // When the host next has something of its own to do while the program waits: show a
    // changed picture, put the title back, close the audio device; nothing: never.
    std::optional<Microseconds> next_chore_us(Microseconds now_us) const;
    void handle_events(const SDL_Event* first);
    void handle(const SDL_Event& event);
    void handle_window_event(const SDL_WindowEvent& event);
    // Whether the key pressed is one the window keeps for itself, and if so, its work done.
    bool handled_as_window_key(const keyboard::KeyEvent& press, bool repeated);
    void present_changes();
    void save_screenshot_now();
    void show_title_note(const std::string& title);
    void toggle_recording();
    void tell(const UserNote& note);
    Speaker& speaker();

    WindowPresenter presenter_;
    std::unique_ptr<Speaker> speaker_;  // opened once the first picture is shown
    bool picture_shown_ = false;
    keyboard::PcKeyboard keyboard_;
    // The machine may fall a display refresh behind before it runs on, in one go: the picture
    // changes once a refresh anyway, and the host wakes no more often than that.
    Pacer pacer_{0, max_catch_up_us};
    PaceStats pace_stats_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    Microseconds refresh_period_us_ = 0;
    Microseconds next_refresh_us_ = 0;
    std::optional<std::filesystem::path> screenshot_folder_;
    FontAdvice font_advice_;
    Microseconds title_note_ends_us_ = 0;  // 0: the plain title
    bool icon_set_ = false;
    ClockReads clock_reads_;
    WindowRecording recording_;
};

}  // namespace platform::sdl
