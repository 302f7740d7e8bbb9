#include "platform/sdl/sdl_host.h"

#include <algorithm>

#include "platform/machine.h"
#include "platform/sdl/screen_captures.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/user_messages.h"
#include "platform/services.h"
#include "platform/wall_clock.h"

namespace platform::sdl {
namespace {

constexpr Microseconds microseconds_per_millisecond = 1000;
// The window's icon is the picture at this growth step, the opening disc half overgrown: the
// picture the installed icons are cut from (packaging/icon_picture.script.in).
constexpr std::int64_t icon_picture_pass = 1500;

// A wait's timeout, rounded up to whole milliseconds.
int milliseconds_until(Microseconds now_us, Microseconds wake_us) {
    return static_cast<int>(
        (std::max<Microseconds>(0, wake_us - now_us) + microseconds_per_millisecond - 1) /
        microseconds_per_millisecond);
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::open(const HostSettings& settings, std::string& failure_reason) {
    std::unique_ptr<SdlHost> host(new SdlHost);
    if (!host->presenter_.open(settings.window, failure_reason)) return nullptr;
    host->screenshot_folder_ = settings.screenshot_folder;
    host->font_advice_ = settings.font_advice;
    host->refresh_period_us_ = host->presenter_.refresh_period_us();
    host->pacer_ = Pacer(host->refresh_period_us_, max_catch_up_us);
    return host;
}

Microseconds SdlHost::wall_us() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 started_)
        .count();
}

// The program makes thousands of service calls a second; events and the screen are seen to
// once a display refresh, and the rest of the time this only keeps the pace.
void SdlHost::service_call() {
    if (const auto note = recording_.observe(machine().adapter, machine().now_us)) tell(*note);
    if (!clock_reads_.due(machine().now_us)) return;
    // While the machine runs on, a due refresh waits for the end of its run (keep_pace), unless
    // the machine stays behind the clock for longer than the leeway.
    const Microseconds now_us = wall_us();
    if (now_us >= next_refresh_us_ + refresh_leeway_us()) refresh(now_us);
    keep_pace(now_us);
}

// A refresh due this soon is done when the machine has run ahead of the clock, just before
// the host sleeps: what the run drew is still in the processor's cache then, the picture is
// the newest, and the next wake-up serves both the pace and the refresh.
Microseconds SdlHost::refresh_leeway_us() const {
    return refresh_period_us_ / 4;
}

void SdlHost::refresh(Microseconds now_us) {
    next_refresh_us_ = now_us + refresh_period_us_;
    if (title_note_ends_us_ != 0 && now_us >= title_note_ends_us_) {
        presenter_.set_title(recording_.plain_title());
        title_note_ends_us_ = 0;
    }
    if (const ProgramView* program = machine().program)
        pace_stats_.record(now_us, program->passes(), program->activity());
    handle_events(nullptr);
    present_changes();
    // Starting the audio can take a while; the first picture need not wait for it.
    if (picture_shown_) speaker().close_when_done(now_us);
    if (!icon_set_ && program_passes() >= icon_picture_pass) {
        presenter_.set_icon(machine().adapter);
        icon_set_ = true;
    }
}

Speaker& SdlHost::speaker() {
    if (!speaker_) speaker_ = std::make_unique<Speaker>();
    return *speaker_;
}

// Sleeps while machine time is ahead of the wall clock, waking for events, and to show a
// changed frame when its refresh comes.
void SdlHost::keep_pace(Microseconds now_us) {
    for (;; now_us = wall_us()) {
        if (keyboard_.holding()) {
            hold_still();
            now_us = wall_us();
        }
        const Microseconds resume_us = pacer_.resume_at_us(machine().now_us, now_us);
        if (resume_us <= now_us) {
            clock_reads_.reached(pacer_.machine_due_at_us(now_us));
            return;
        }
        if (now_us + refresh_leeway_us() >= next_refresh_us_) {
            refresh(now_us);
            continue;
        }
        Microseconds wake_us = resume_us;
        if (presenter_.needs_present(machine().adapter))
            wake_us = std::min(wake_us, next_refresh_us_);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, milliseconds_until(now_us, wake_us)))
            handle_events(&event);
    }
}

// The program only reads keys until `most` reads are made or a key comes: sleep until then,
// waking only for events and the host's own chores, and count the reads the wall clock has
// made room for meanwhile. The read the program makes after them is counted in too, so that
// it leaves the machine no later than the wall clock and the pace has nothing to wait for.
std::int64_t SdlHost::pass_empty_reads(std::int64_t most) {
    const Microseconds from_machine_us = machine().now_us;
    const bool bounded = most != reads_without_end;
    const Microseconds until_machine_us = from_machine_us + (most + 1) * key_read_cost_us;
    for (;;) {
        const Microseconds now_us = wall_us();
        // Nothing is drawn during the wait: what was drawn before it is shown at once, not a
        // refresh later, which would cost a wake-up of its own.
        if (now_us >= next_refresh_us_)
            refresh(now_us);
        else
            present_changes();
        if (!machine().keys.empty() || keyboard_.holding()) break;
        if (bounded && pacer_.machine_due_at_us(now_us) >= until_machine_us) break;
        std::optional<Microseconds> wake_us = next_chore_us(now_us);
        if (bounded)
            wake_us = std::min(wake_us.value_or(pacer_.wall_due_at_us(until_machine_us)),
                               pacer_.wall_due_at_us(until_machine_us));
        SDL_Event event;
        const bool woken = wake_us
                               ? SDL_WaitEventTimeout(&event, milliseconds_until(now_us, *wake_us))
                               : SDL_WaitEvent(&event);
        if (woken) handle_events(&event);
    }
    const Microseconds room_us = pacer_.machine_due_at_us(wall_us()) - from_machine_us;
    const std::int64_t reads = std::max<Microseconds>(0, room_us / key_read_cost_us - 1);
    return bounded ? std::min(reads, most) : reads;
}

std::optional<Microseconds> SdlHost::next_chore_us(Microseconds now_us) const {
    std::optional<Microseconds> chore_us;
    const auto take = [&chore_us](Microseconds at_us) {
        chore_us = std::min(chore_us.value_or(at_us), at_us);
    };
    if (presenter_.needs_present(machine().adapter)) take(next_refresh_us_);
    if (title_note_ends_us_ != 0) take(title_note_ends_us_);
    if (speaker_ && speaker_->is_open()) take(now_us + refresh_period_us_);
    return chore_us;
}

// Pause: nothing runs until the key that ends the hold, and machine time stands still with
// it; the window still answers, its chores go on (a title note ends, the audio device closes
// after a tone), and the time of day goes on.
void SdlHost::hold_still() {
    const Microseconds from_us = wall_us();
    for (;;) {
        const Microseconds now_us = wall_us();
        if (now_us >= next_refresh_us_) refresh(now_us);
        if (!keyboard_.holding()) break;
        const std::optional<Microseconds> wake_us = next_chore_us(now_us);
        SDL_Event event;
        const bool woken = wake_us
                               ? SDL_WaitEventTimeout(&event, milliseconds_until(now_us, *wake_us))
                               : SDL_WaitEvent(&event);
        if (woken) handle_events(&event);
    }
    const Microseconds held_us = wall_us() - from_us;
    pacer_.held_for(held_us);
    machine().held_us += held_us;
}

void SdlHost::handle_events(const SDL_Event* first) {
    if (first) handle(*first);
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    keyboard_.events_done(machine().keys);
}

void SdlHost::handle(const SDL_Event& event) {
    if (event.type == SDL_QUIT) end_program(0);
    if (event.type == SDL_WINDOWEVENT) handle_window_event(event.window);
    const std::optional<keyboard::KeyEvent> key = key_event_of(event);
    if (!key) return;
    if (key->kind == keyboard::KeyEvent::Kind::press &&
        handled_as_window_key(*key, event.key.repeat != 0))
        return;
    keyboard_.take(*key, machine().keys);
}

void SdlHost::handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            presenter_.redraw_all();
            break;
        default:
            break;
    }
}

bool SdlHost::handled_as_window_key(const keyboard::KeyEvent& press, bool repeated) {
    switch (keyboard::host_key_for(press)) {
        case keyboard::HostKey::none:
            return false;
        case keyboard::HostKey::toggle_fullscreen:
            if (!repeated) presenter_.toggle_fullscreen();
            return true;
        case keyboard::HostKey::screenshot:
            if (!repeated) save_screenshot_now();
            return true;
        case keyboard::HostKey::record:
            if (!repeated) toggle_recording();
            return true;
    }
    return true;
}

void SdlHost::present_changes() {
    if (!presenter_.needs_present(machine().adapter)) return;
    presenter_.present(machine().adapter);
    picture_shown_ = picture_shown_ || machine().adapter.mode() != VideoMode::none;
}

void SdlHost::save_screenshot_now() {
    present_changes();
    const std::filesystem::path folder = screenshot_folder_.value_or(machine().working_folder);
    const SavedScreenshot saved = save_screenshot(machine().adapter, folder, local_time_now());
    if (saved.file) {
        show_title_note(title_saved(*saved.file));
        say(stdout, screenshot_saved_line(*saved.file) + "\n");
    } else {
        show_title_note(title_not_saved());
        say(stderr, screenshot_failed_line(folder, saved.failure_reason) + "\n");
    }
}

void SdlHost::toggle_recording() {
    const std::filesystem::path folder = screenshot_folder_.value_or(machine().working_folder);
    tell(recording_.toggle(machine().adapter, machine().now_us, folder, local_time_now()));
    if (recording_.running()) {
        presenter_.set_title(recording_.plain_title());
        title_note_ends_us_ = 0;
    }
}

void SdlHost::tell(const UserNote& note) {
    say(note.failure ? stderr : stdout, note.line + "\n");
    show_title_note(note.title);
}

void SdlHost::show_title_note(const std::string& title) {
    presenter_.set_title(title);
    // Never 0, which stands for no note.
    title_note_ends_us_ = std::max<Microseconds>(1, wall_us() + title_note_us);
}

void SdlHost::file_failed(const FileFailure& failure) {
    say(stderr, font_failure_line("trelunax", failure, font_advice_) + "\n");
}

void SdlHost::file_read_short(const ShortRead& read) {
    say(stderr, short_font_line("trelunax", read, font_advice_) + "\n");
}

// The window picture sees the new mode for itself.
void SdlHost::mode_set(VideoMode) {}

void SdlHost::tone(int frequency_hz, float duration_ticks) {
    speaker().play(frequency_hz, duration_ticks * clock_tick_s);
}

// The platform draws the report on the screen itself.
void SdlHost::fatal_report(std::string_view) {}

void SdlHost::end(int) {
    if (const auto note = recording_.finish(machine().adapter, machine().now_us)) tell(*note);
    if (speaker_) speaker_->silence();
    presenter_.close();
}

}  // namespace platform::sdl
