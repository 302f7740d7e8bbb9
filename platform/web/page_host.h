#pragma once
// The host in a browser page: keys from the page's keyboard events, the frame painted on a
// canvas, the tone through Web Audio, and machine time held to the wall clock by giving the
// browser back its thread while the machine is ahead. The page itself (page.js) and the
// calls into it (page_library.js) are this host's other half.
#include <cstdint>
#include <memory>

#include "platform/host.h"
#include "platform/keyboard/pc_keyboard.h"
#include "platform/record/gif_recording.h"
#include "platform/wall_clock.h"
#include "platform/web/page_keys.h"
#include "platform/web/page_picture.h"

namespace platform::web {

// The machine may fall a display refresh behind before it runs on, in one go, as in the
// window: the page shows a change once a refresh anyway, and each time the host wakes costs
// the browser a task, so it wakes, runs and paints once a refresh.
inline constexpr Microseconds display_refresh_us = 16'667;
// The browser gets its thread back at least this often, however far behind the machine is,
// so that the page stays alive and shows what changed.
inline constexpr Microseconds max_run_without_yield_us = display_refresh_us;
// While the program waits for a key with no end, or has ended, the host still looks at the
// page this often when nothing wakes it.
inline constexpr Microseconds idle_look_us = 1'000'000;

class PageHost : public Host {
  public:
    // Runs the program, and again each time the page asks: after the end, or at once when
    // it has a new font for it.
    [[noreturn]] void run_forever();

    void service_call() override;
    std::int64_t pass_empty_reads(std::int64_t most) override;
    void mode_set(VideoMode mode) override;
    void tone(int frequency_hz, float duration_ticks) override;
    void fatal_report(std::string_view message) override;
    void end(int status) override;

  private:
    void keep_pace();
    // Paints what changed, lets the browser run for the time asked, then takes in what the
    // page has for the program.
    void yield_to_page(Microseconds for_us);
    // The same, but woken early by a key or a request.
    void wait_on_page(Microseconds for_us);
    void after_yield();
    void take_page_events();
    void take_page_requests();
    void paint();
    bool hold_due() const;
    void hold();
    void hold_still();
    void toggle_recording();
    void observe_recording();
    void finish_recording();

    PagePicture picture_;
    keyboard::PcKeyboard keyboard_;
    Pacer pacer_{display_refresh_us, max_catch_up_us};
    ClockReads clock_reads_;
    Microseconds last_yield_us_ = 0;
    bool restart_asked_ = false;
    bool restarting_ = false;
    bool running_ = false;
    bool requests_taken_ = false;
    // Recorded from the page's button: one at a time, finished when the program ends.
    std::unique_ptr<record::GifRecording> recording_;
    // A moment the page's tests asked the program to stop at: a growth step count, or
    // machine time; negative when none was asked.
    double hold_pass_ = -1;
    double hold_time_us_ = -1;
};

}  // namespace platform::web
