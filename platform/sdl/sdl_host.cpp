#include "platform/sdl/sdl_host.h"

#include <algorithm>

#include "platform/machine.h"
#include "platform/sdl/hang_up.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/services.h"
#include "platform/wall_clock.h"
#include "platform/window/font_box.h"
#include "platform/window/screen_captures.h"
#include "platform/window/user_messages.h"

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

// The first language the user prefers, as the system tells SDL.
window::TitleLanguage user_title_language() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return window::TitleLanguage::english;
    const window::TitleLanguage language = locales[0].language != nullptr
                                               ? window::title_language_of(locales[0].language)
                                               : window::TitleLanguage::english;
    SDL_free(locales);
    return language;
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::open(const HostSettings& settings, std::string& failure_reason) {
    std::unique_ptr<SdlHost> host(new SdlHost);
    if (!host->presenter_.open(settings.window, failure_reason)) return nullptr;
    // The ends that come from outside finish an open recording too; the window may be gone,
    // so only the terminal is told.
    host->presenter_.before_x_ends_program(
        [raw = host.get()] { raw->finish_recording_on_the_terminal(); });
    end_on_hang_up_as_on_terminate();
    host->screenshot_folder_ = settings.screenshot_folder;
    host->tapes_ = window::WindowTapes(settings.tape_file);
    host->replaying_ = settings.replaying;
    host->kept_runs_folder_ = settings.kept_runs_folder;
    host->resumed_run_ = settings.resumed_run;
    host->title_language_ = user_title_language();
    host->presenter_.set_title(host->plain_title());
    host->font_advice_ = settings.font_advice;
    host->show_message_ = settings.show_message;
    if (!host->show_message_)
        host->show_message_ = [raw = host.get()](const std::string& title,
                                                 const std::string& text) {
            raw->presenter_.show_message(title, text);
        };
    host->start_pace(host->presenter_.refresh_period_us());
    if (settings.replay_at) {
        if (settings.replay_at->end)
            host->steer_replay(live::ReplayCommand::to_end);
        else
            host->jump_replay_to(settings.replay_at->at_us);
    }
    return host;
}

Microseconds SdlHost::wall_us() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 started_)
        .count();
}

void SdlHost::wait_for_events(std::optional<Microseconds> wake_us) {
    show_font_box_when_due();
    SDL_Event event;
    const bool woken = wake_us
                           ? SDL_WaitEventTimeout(&event, milliseconds_until(wall_us(), *wake_us))
                           : SDL_WaitEvent(&event);
    if (woken) handle_events(&event);
    events_taken_since_refresh_ = true;
}

void SdlHost::before_pace() {
    if (const auto note = recording_.observe(machine().adapter, machine().now_us)) tell(*note);
}

// Handed over before the tape's end, it says where.
void SdlHost::replay_ended() {
    replaying_ = false;
    std::optional<Microseconds> stopped_us;
    if (replay_shown_.position_us < replay_shown_.length_us) stopped_us = replay_shown_.position_us;
    tell(window::UserNote{window::replay_ended_line(stopped_us), false,
                          window::title_replay_ended(stopped_us)});
}

void SdlHost::refreshed(Microseconds now_us) {
    if (title_note_ends_us_ != 0 && now_us >= title_note_ends_us_) {
        presenter_.set_title(plain_title());
        title_note_ends_us_ = 0;
    }
    keep_run();
    if (const ProgramView* program = machine().program) {
        pace_stats_.record(now_us, program->passes(), program->activity());
        if (program->activity() != titled_activity_) title_activity();
    }
    // Asking the X server again costs as much as presenting does: only a program that did not
    // wait since the last refresh has events to take here.
    if (!events_taken_since_refresh_) handle_events(nullptr);
    events_taken_since_refresh_ = false;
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

std::optional<Microseconds> SdlHost::next_chore_us(Microseconds now_us) const {
    std::optional<Microseconds> chore_us;
    const auto take = [&chore_us](Microseconds at_us) {
        chore_us = std::min(chore_us.value_or(at_us), at_us);
    };
    if (title_note_ends_us_ != 0) take(title_note_ends_us_);
    if (speaker_ && speaker_->is_open()) take(now_us + refresh_period_us());
    return chore_us;
}

// While Pause holds the program, or a replayed tape's hold stands, the title says so, under
// any note shown meanwhile.
void SdlHost::show_paused(bool paused) {
    hold_shown_ = paused;
    if (title_note_ends_us_ == 0) presenter_.set_title(plain_title());
}

// A recording, a tape or a replay takes the title from the keys; so does Pause, for the next
// key only ends the hold.
std::string SdlHost::plain_title() const {
    if (replaying_) {
        const std::string title = window::title_replaying(replay_shown_, title_language_);
        return hold_shown_ ? window::title_paused(title) : title;
    }
    const bool taking = recording_.running() || tapes_.keeping();
    const std::string title = recording_.running() ? recording_.plain_title()
                              : tapes_.keeping()   ? window::title_tape()
                                                   : std::string(window::window_title);
    if (paused()) return window::title_paused(title);
    return taking ? title : window::title_keys(titled_activity_, title_language_);
}

// The title changes with the replay's whole seconds, its speed and its pause, not each refresh.
void SdlHost::show_replay(const live::ReplayStatus& status) {
    replay_shown_ = status;
    if (title_note_ends_us_ != 0) return;
    std::string title = plain_title();
    if (title == replay_title_) return;
    presenter_.set_title(title);
    replay_title_ = std::move(title);
}

void SdlHost::title_activity() {
    titled_activity_ = machine().program->activity();
    if (title_note_ends_us_ == 0) presenter_.set_title(plain_title());
}

void SdlHost::key_wait_passed(Microseconds from_us, Microseconds until_us) {
    if (const auto note = recording_.observe_wait(machine().adapter, from_us, until_us))
        tell(*note);
}

void SdlHost::handle_events(const SDL_Event* first) {
    if (first) handle(*first);
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    keys_taken();
}

void SdlHost::handle(const SDL_Event& event) {
    // Closed, the run is not done with: --resume goes on with it.
    if (event.type == SDL_QUIT) {
        run_end_ = window::RunEnd::window_closed;
        end_program(0);
    }
    if (event.type == SDL_WINDOWEVENT) handle_window_event(event.window);
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_MIDDLE)
        paste_now(SDL_GetPrimarySelectionText());
    const std::optional<keyboard::KeyEvent> key = key_event_of(event);
    if (!key) return;
    if (key->kind == keyboard::KeyEvent::Kind::press &&
        handled_as_window_key(*key, event.key.repeat != 0))
        return;
    take_key(*key);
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
        case keyboard::HostKey::desktop_screenshot:
            if (!repeated) save_desktop_screenshot_now();
            return true;
        case keyboard::HostKey::copy_text:
            if (!repeated) copy_text_now();
            return true;
        case keyboard::HostKey::paste:
            if (!repeated) paste_now(SDL_GetClipboardText());
            return true;
        case keyboard::HostKey::record:
            if (!repeated) toggle_recording();
            return true;
        case keyboard::HostKey::tape:
            if (!repeated) toggle_tape();
            return true;
    }
    return true;
}

bool SdlHost::needs_present() const {
    return presenter_.needs_present(machine().adapter);
}

void SdlHost::present() {
    presenter_.present(machine().adapter);
    picture_shown_ = picture_shown_ || machine().adapter.mode() != VideoMode::none;
}

void SdlHost::toggle_recording() {
    const std::filesystem::path folder = capture_folder();
    tell(recording_.toggle(machine().adapter, machine().now_us, folder, local_time_now()));
    if (recording_.running()) {
        presenter_.set_title(plain_title());
        title_note_ends_us_ = 0;
    }
}

void SdlHost::toggle_tape() {
    const std::filesystem::path folder = capture_folder();
    tell(tapes_.toggle(*machine().tape, machine().now_us, folder, local_time_now()));
    if (tapes_.keeping()) {
        presenter_.set_title(plain_title());
        title_note_ends_us_ = 0;
    }
}

std::vector<window::UserNote> SdlHost::save_tapes(Microseconds end_us) {
    return tapes_.finish(*machine().tape, end_us);
}

void SdlHost::finish_recording_on_the_terminal() {
    if (const auto note = recording_.finish(machine().adapter, machine().now_us))
        window::say(stderr, note->line + "\n");
    for (const window::UserNote& note : save_tapes(machine().now_us))
        window::say(stderr, note.line + "\n");
    finish_kept_run(window::RunEnd::window_closed);
}

// Kept from the first refresh on, when the run's clock is known; the run gone on with is done
// with once its replay has ended, every line of it kept again in this one.
void SdlHost::keep_run() {
    if (!kept_run_tried_ && kept_runs_folder_) {
        kept_run_tried_ = true;
        std::string reason;
        kept_run_ = window::KeptRun::start(*kept_runs_folder_, local_time_now(),
                                           machine().tape->clock_cs(), reason);
        if (!kept_run_)
            window::say(stderr, window::run_not_kept_line(*kept_runs_folder_, reason) + "\n");
    }
    if (kept_run_ && !kept_run_->keep_up(*machine().tape, machine().now_us)) {
        window::say(stderr, window::run_kept_no_further_line(kept_run_->file()) + "\n");
        kept_run_.reset();
    }
    if (resumed_run_ && !tape_playing() && kept_run_) {
        window::mark_ended(*resumed_run_);
        resumed_run_.reset();
    }
}

void SdlHost::finish_kept_run(window::RunEnd end) {
    if (!kept_run_) return;
    kept_run_->finish(*machine().tape, machine().now_us, end);
    kept_run_.reset();
}

void SdlHost::tell(const window::UserNote& note) {
    window::say(stderr, note.line + "\n");
    show_title_note(note.title);
}

void SdlHost::show_title_note(const std::string& title) {
    presenter_.set_title(title);
    // Never 0, which stands for no note.
    title_note_ends_us_ = std::max<Microseconds>(1, wall_us() + window::title_note_us);
}

void SdlHost::file_failed(const FileFailure& failure) {
    window::say(stderr, font_failure_line("trelunax", failure, font_advice_) + "\n");
    font_box_text_ = window::font_box_text(failure, font_advice_);
}

void SdlHost::show_font_box_when_due() {
    const ProgramView* program = machine().program;
    if (!font_box_text_ || !program || program->activity() != Activity::help || needs_present())
        return;
    const std::string text = std::move(*font_box_text_);
    font_box_text_.reset();
    show_message_(window::font_box_title, text);
    presenter_.redraw_all();
}

void SdlHost::file_read_short(const ShortRead& read) {
    window::say(stderr, short_font_line("trelunax", read, font_advice_) + "\n");
}

// The window picture sees the new mode for itself.
void SdlHost::mode_set(VideoMode) {}

void SdlHost::sound(int frequency_hz, float duration_ticks) {
    speaker().play(frequency_hz, duration_ticks * clock_tick_s);
}

// The platform draws the report on the screen itself.
void SdlHost::fatal_report(std::string_view) {}

void SdlHost::end(int) {
    std::vector<window::UserNote> notes;
    if (auto note = recording_.finish(machine().adapter, machine().now_us))
        notes.push_back(std::move(*note));
    for (window::UserNote& note : save_tapes(machine().now_us)) notes.push_back(std::move(note));
    finish_kept_run(run_end_);
    for (const window::UserNote& note : notes) {
        tell(note);
        output_lost_ = output_lost_ || note.failure;
    }
    if (speaker_) speaker_->silence();
    presenter_.close();
}

}  // namespace platform::sdl
