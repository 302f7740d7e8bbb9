#pragma once
// The host in a window, a live host: keys from the window's keyboard, the frame shown through
// the palette at most one display refresh after it changed, the speaker on the audio device,
// and machine time held to the wall clock by sleeping on the window's events.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/font_location.h"
#include "platform/keyboard/key_event.h"
#include "platform/live/live_host.h"
#include "platform/sdl/speaker.h"
#include "platform/sdl/window_presenter.h"
#include "platform/window/command_line.h"
#include "platform/window/kept_runs.h"
#include "platform/window/pace_stats.h"
#include "platform/window/screen_captures.h"
#include "platform/window/user_messages.h"
#include "platform/window/window_tapes.h"

namespace platform::sdl {

struct HostSettings {
    WindowLayout window;
    // Nothing: the program's working folder.
    std::optional<std::filesystem::path> screenshot_folder;
    FontAdvice font_advice;
    // Where the whole run is kept as a tape at its end; nothing: only F9 keeps one.
    std::optional<std::filesystem::path> tape_file = std::nullopt;
    // A tape plays into the run until its end (RunConfig::replay).
    bool replaying = false;
    // Where the replay starts: a moment it jumps to at once, or its end.
    std::optional<window::ReplayMoment> replay_at = std::nullopt;
    // Where the run is kept as it goes, for --resume (window/kept_runs.h); nothing: nowhere.
    std::optional<std::filesystem::path> kept_runs_folder = std::nullopt;
    // The kept run the replay goes on with, done with once it has been replayed.
    std::optional<std::filesystem::path> resumed_run = std::nullopt;
    // Shows a message box on the desktop (a title, a text), waiting until it is closed;
    // nothing: SDL's own box over the window.
    std::function<void(const std::string&, const std::string&)> show_message = nullptr;
};

class SdlHost : public live::LiveHost {
  public:
    // Nothing when there is no display for the window, with the reason.
    static std::unique_ptr<SdlHost> open(const HostSettings& settings, std::string& failure_reason);

    void mode_set(VideoMode mode) override;
    void sound(int frequency_hz, float duration_ticks) override;
    void fatal_report(std::string_view message) override;
    void file_failed(const FileFailure& failure) override;
    void file_read_short(const ShortRead& read) override;
    void end(int status) override;
    // A tape or a recording the run's end was to save could not be saved.
    bool output_lost() const { return output_lost_; }

  private:
    SdlHost() : LiveHost(live::usual_refresh_us) {}

    Microseconds wall_us() const override;
    void wait_for_events(std::optional<Microseconds> wake_us) override;
    bool needs_present() const override;
    void present() override;
    void before_pace() override;
    void replay_ended() override;
    void refreshed(Microseconds now_us) override;
    // Put the title back, close the audio device.
    std::optional<Microseconds> next_chore_us(Microseconds now_us) const override;
    void show_paused(bool paused) override;
    void show_replay(const live::ReplayStatus& status) override;
    void key_wait_passed(Microseconds from_us, Microseconds until_us) override;
    std::filesystem::path capture_folder() const;
    void handle_events(const SDL_Event* first);
    void handle(const SDL_Event& event);
    void handle_window_event(const SDL_WindowEvent& event);
    // Whether the key pressed is one the window keeps for itself, and if so, its work done.
    bool handled_as_window_key(const keyboard::KeyEvent& press, bool repeated);
    void save_screenshot_now();
    void save_desktop_screenshot_now();
    void copy_text_now();
    // Text from the clipboard or X's primary selection (the middle button), typed into editor
    // mode.
    void paste_now(char* text);
    void paste_ended(std::size_t typed, std::size_t left) override;
    void told_saved(const window::SavedScreenshot& saved, const std::filesystem::path& folder);
    // The window's title while no note is shown in it.
    std::string plain_title() const;
    // The program has gone on to another activity: the title shows its keys.
    void title_activity();
    void show_title_note(const std::string& title);
    // The font's box, over the help screen once it is drawn whole.
    void show_font_box_when_due();
    void finish_recording_on_the_terminal();
    void keep_run();
    void finish_kept_run(window::RunEnd end);
    void toggle_recording();
    void toggle_tape();
    // The run ends at this machine time: the tapes kept of it are saved.
    std::vector<window::UserNote> save_tapes(Microseconds end_us);
    void tell(const window::UserNote& note);
    Speaker& speaker();

    WindowPresenter presenter_;
    std::unique_ptr<Speaker> speaker_;  // opened once the first picture is shown
    bool picture_shown_ = false;
    window::PaceStats pace_stats_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::optional<std::filesystem::path> screenshot_folder_;
    FontAdvice font_advice_;
    Microseconds title_note_ends_us_ = 0;  // 0: the plain title
    window::TitleLanguage title_language_ = window::TitleLanguage::english;
    // What the program was doing when the title last showed its keys.
    Activity titled_activity_ = Activity::growing;
    bool icon_set_ = false;
    // The window's events were taken by a wait since the last refresh.
    bool events_taken_since_refresh_ = false;
    window::WindowRecording recording_;
    window::WindowTapes tapes_;
    bool replaying_ = false;
    std::optional<std::filesystem::path> kept_runs_folder_;
    std::optional<window::KeptRun> kept_run_;
    bool kept_run_tried_ = false;
    std::optional<std::filesystem::path> resumed_run_;
    // Through the help screen unless the window was closed.
    window::RunEnd run_end_ = window::RunEnd::program_ended;
    live::ReplayStatus replay_shown_;
    std::string replay_title_;  // the replay's title last set
    bool hold_shown_ = false;   // a Pause's hold or a replayed tape's stands
    bool output_lost_ = false;
    std::function<void(const std::string&, const std::string&)> show_message_;
    // Why the font could not be read, for the box shown once the help screen is drawn.
    std::optional<std::string> font_box_text_;
};

}  // namespace platform::sdl
