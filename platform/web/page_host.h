#pragma once
// The host in a browser page, a live host: keys from the page's keyboard events, the frame
// painted on a canvas, the tone through Web Audio, and machine time held to the wall clock by
// giving the browser back its thread while the machine is ahead. The page itself (page.js and
// its modules) and the calls into it (page_library.js) are this host's other half.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/live/live_host.h"
#include "platform/record/gif_recording.h"
#include "platform/tape/tape.h"
#include "platform/web/page_picture.h"

namespace platform::web {

class PageHost : public live::LiveHost {
  public:
    PageHost() : LiveHost(live::usual_refresh_us) {}

    // Runs the program, and again each time the page asks: after the end, or at once when
    // it has a new font for it.
    [[noreturn]] void run_forever();

    void mode_set(VideoMode mode) override;
    void sound(int frequency_hz, float duration_ticks) override;
    void fatal_report(std::string_view message) override;
    void file_failed(const FileFailure& failure) override;
    void file_read_short(const ShortRead& read) override;
    void end(int status) override;

  private:
    Microseconds wall_us() const override;
    // The browser has the thread meanwhile; a key or a request wakes the host early.
    void wait_for_events(std::optional<Microseconds> wake_us) override;
    bool needs_present() const override;
    void present() override;
    void before_pace() override;
    void replay_ended() override;
    void show_paused(bool paused) override;
    void key_wait_passed(Microseconds from_us, Microseconds until_us) override;
    void show_replay(const live::ReplayStatus& status) override;
    // The page's replay controls: its commands, and a moment to go to; one before the
    // replay's starts it again from the start and jumps there, steered as it was.
    void take_replay_controls();
    void seek_replay(Microseconds at_us);
    void steer_as_before();
    // Takes in what the page has for the program: its events and requests.
    void take_page_input();
    void take_page_events();
    void take_page_requests();
    void toggle_recording();
    void observe_recording();
    void finish_recording();
    void give_tape();
    void keep_tape();
    // The text the page has pasted, typed into editor mode.
    void take_paste();
    void paste_ended(std::size_t typed, std::size_t left) override;

    PagePicture picture_;
    bool restart_asked_ = false;
    bool restarting_ = false;
    bool running_ = false;
    bool requests_taken_ = false;
    Microseconds ended_at_us_ = 0;
    // The tape of this start, kept for a seek back, which replays it again from the start.
    std::optional<tape::Tape> replay_;
    bool replay_again_ = false;
    Microseconds replay_again_at_us_ = 0;
    live::ReplayStatus last_replay_status_;
    // Recorded from the page's button: one at a time, finished when the program ends.
    std::unique_ptr<record::GifRecording> recording_;
};

}  // namespace platform::web
