#include "platform/web/page_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "platform/keyboard/utf8_text.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/services.h"
#include "platform/services/screen_text.h"
#include "platform/tape/packed_tape.h"
#include "platform/tape/tape.h"
#include "platform/wall_clock.h"
#include "platform/web/page_keys.h"
#include "platform/web/page_recording.h"

// The page's half of the host, in page_library.js.
extern "C" {
// The next keyboard event: 0 when there is none, else its kind, with the key's code as a
// NUL-ended string and [character, modifiers] in info.
int page_take_event(char* code, int code_size, std::int32_t* info);
void page_set_mode(int height);
// Lines first_line .. of the picture, of them only the pixels from first_x on, width wide.
void page_paint(const std::uint8_t* rgba, int first_line, int line_count, int first_x, int width);
void page_tone(int frequency_hz, double duration_ticks, double duration_s);
void page_silence();
void page_started(int time_of_day_cs);
void page_ended(int status);
// What the page asks, written as [a new start, a recording started or stopped, the run as a
// tape, the screen as text, a paste waiting]; told how far the program has come.
void page_requests(double passes, double machine_us, double* asked);
// Gives the browser its thread back for up to ms (negative: with no end), less when a key or
// a request comes.
void page_wait(int ms);
// Pause holds the program (1) or no longer (0).
void page_paused(int paused);
// The font could not be opened: the failure's number and why; or it ended early.
void page_font_failed(int failure_number, const char* reason);
void page_font_short(int got_bytes, int asked_bytes);
// The tape the page has for the next start: its size in bytes (negative: none; 0, an empty
// file, is a tape to refuse), then its text.
int page_tape_size();
void page_take_tape(char* into, int size);
// The replay as it stands: machine time and the tape's length in seconds, the speed (0: as
// fast as it goes), whether it is paused, the jump under way (live::Jump's number) and its
// target, and whether the jump has taken long enough to show its progress.
void page_replay_status(double position_s, double length_s, int speed, int paused, int jump,
                        double jump_to_s, int long_jump);
// The page's replay controls: the next command asked (live::ReplayCommand's number; negative:
// none), and the moment asked to go to in seconds (negative: none), each taken once.
int page_take_replay_command();
double page_take_replay_seek();
// The page's tape could not be read: the line (0: none) and why; the program starts afresh.
void page_tape_refused(int line, const char* why);
// The run so far as a tape, as the page asked; empty when the run is too long to keep, or
// when the tape written did not read back as the run (not_read_back 1); packed too, for a link.
void page_tape(const char* text, int not_read_back, const char* packed);
// A tape plays into the run (1), or its end has come and the keyboard is the visitor's (0).
void page_replaying(int replaying);
// The run so far as a tape, for the page to keep in the browser's storage.
void page_keep_tape(const char* text);
// The screen as text, as the page asked.
void page_screen_text(const char* text);
// The text pasted: its size in bytes, then the text.
int page_paste_size();
void page_take_paste(char* into, int size);
// What became of it (live::PasteStart's number, the keys it types, the characters left out
// and their names), and its end (the keys typed, and those a key left untyped).
void page_paste_news(int start, double keys, int left_out, const char* named);
void page_paste_ended(double typed, double left);
}

namespace platform::web {
namespace {

constexpr int code_buffer_size = 32;
constexpr Microseconds microseconds_per_millisecond = 1000;
// For page_wait: until a key or a request comes, with no timer.
constexpr int until_woken_ms = -1;

int milliseconds_in(Microseconds us) {
    return static_cast<int>((us + microseconds_per_millisecond - 1) / microseconds_per_millisecond);
}

// The tape the page has for this start (a link's, or a file opened), read; none when it has
// none or it cannot be read, which the page is told.
std::optional<tape::Tape> page_replay() {
    const int size = page_tape_size();
    if (size < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    page_take_tape(text.data(), size + 1);
    text.resize(static_cast<std::size_t>(size));
    try {
        return tape::read_tape(text);
    } catch (const tape::ScriptError& error) {
        page_tape_refused(error.line(), error.what());
        return std::nullopt;
    }
}

}  // namespace

void PageHost::run_forever() {
    for (;;) {
        restart_asked_ = restarting_ = false;
        start_pace(live::usual_refresh_us);
        picture_ = PagePicture();
        if (replay_again_)
            steer_as_before();
        else
            replay_ = page_replay();
        const std::int32_t time_of_day_cs = replay_ ? replay_->clock_cs : local_time_of_day_cs();
        page_started(time_of_day_cs);
        page_replaying(replay_ ? 1 : 0);
        running_ = true;
        requests_taken_ = false;
        run_program({*this, time_of_day_cs, ".", KeepTape::yes, replay_ ? &*replay_ : nullptr});
        while (!restart_asked_) {
            page_wait(until_woken_ms);
            take_page_events();
            take_page_requests();
        }
    }
}

Microseconds PageHost::wall_us() const {
    return static_cast<Microseconds>(emscripten_get_now() * microseconds_per_millisecond);
}

void PageHost::before_pace() {
    // What the page asked before the program started is taken in before the program's first
    // step, not at its first yield.
    if (!requests_taken_) [[unlikely]] {
        requests_taken_ = true;
        take_page_requests();
    }
    if (recording_) observe_recording();
}

void PageHost::replay_ended() {
    page_replaying(0);
}

void PageHost::wait_for_events(std::optional<Microseconds> wake_us) {
    // Nothing due: every key and request wakes the program, and the page stays asleep.
    page_wait(wake_us ? milliseconds_in(std::max<Microseconds>(0, *wake_us - wall_us()))
                      : until_woken_ms);
    take_page_input();
}

void PageHost::take_page_input() {
    take_page_events();
    take_page_requests();
    if (restart_asked_) {
        restarting_ = true;
        end_program(0);
    }
}

void PageHost::take_page_events() {
    std::array<char, code_buffer_size> code{};
    std::array<std::int32_t, 2> info{};
    for (;;) {
        const int kind = page_take_event(code.data(), code_buffer_size, info.data());
        if (kind == no_event) {
            keys_taken();
            return;
        }
        const PageEvent event{kind, code.data(), static_cast<char32_t>(info[0]),
                              static_cast<std::uint32_t>(info[1])};
        for (const keyboard::KeyEvent& key : key_events_of(event)) take_key(key);
    }
}

void PageHost::take_page_requests() {
    std::array<double, 6> asked{};
    page_requests(static_cast<double>(program_passes()), static_cast<double>(machine().now_us),
                  asked.data());
    if (asked[0] != 0) restart_asked_ = true;
    // Once the program has ended there is nothing to record.
    if (asked[1] != 0 && running_) toggle_recording();
    if (asked[2] != 0) give_tape();
    if (asked[3] != 0) page_screen_text(screen_text(machine()).c_str());
    if (asked[4] != 0) take_paste();
    if (asked[5] != 0) keep_tape();
    take_replay_controls();
}

void PageHost::take_replay_controls() {
    for (int command = page_take_replay_command(); command >= 0;
         command = page_take_replay_command()) {
        if (running_ && replay_status()) steer_replay(static_cast<live::ReplayCommand>(command));
    }
    const double seek_s = page_take_replay_seek();
    if (seek_s >= 0 && running_ && replay_status())
        seek_replay(static_cast<Microseconds>(seek_s * microseconds_per_second));
}

void PageHost::seek_replay(Microseconds at_us) {
    if (jump_replay_to(at_us)) return;
    replay_again_ = true;
    replay_again_at_us_ = at_us;
    restart_asked_ = true;
}

// Again from the start, flat out to the moment asked, then on at the speed and paused or
// not as before.
void PageHost::steer_as_before() {
    replay_again_ = false;
    for (std::size_t i = 0;
         i + 1 < live::replay_speeds.size() && live::replay_speeds[i] != last_replay_status_.speed;
         ++i)
        steer_replay(live::ReplayCommand::faster);
    if (last_replay_status_.paused) steer_replay(live::ReplayCommand::pause_or_go_on);
    jump_replay_to(replay_again_at_us_);
}

void PageHost::show_replay(const live::ReplayStatus& status) {
    last_replay_status_ = status;
    page_replay_status(static_cast<double>(status.position_us) / microseconds_per_second,
                       static_cast<double>(status.length_us) / microseconds_per_second,
                       status.speed, status.paused ? 1 : 0, static_cast<int>(status.jump),
                       static_cast<double>(status.jump_to_us) / microseconds_per_second,
                       status.long_jump ? 1 : 0);
}

// The run from its start until now, or until its end once it has ended, read back before it
// is given.
void PageHost::give_tape() {
    const std::optional<tape::RunTape>& run = machine().tape;
    if (!run || !run->whole()) {
        page_tape("", 0, "");
        return;
    }
    const tape::Tape tape = run->until(running_ ? machine().now_us : ended_at_us_);
    const std::optional<std::string> text = tape::tape_text_read_back(tape);
    if (!text) {
        page_tape("", 1, "");
        return;
    }
    page_tape(text->c_str(), 0, tape::packed_tape_text(tape).c_str());
}

// The run so far for the browser's storage, as it goes; nothing once it is too long to keep.
void PageHost::keep_tape() {
    const std::optional<tape::RunTape>& run = machine().tape;
    if (!run || !run->whole()) return;
    page_keep_tape(tape::tape_text(run->until(running_ ? machine().now_us : ended_at_us_)).c_str());
}

void PageHost::take_paste() {
    const int size = page_paste_size();
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    page_take_paste(text.data(), size + 1);
    text.resize(static_cast<std::size_t>(size));
    const live::PasteNews news = paste(keyboard::utf8_decoded(text));
    page_paste_news(static_cast<int>(news.start), static_cast<double>(news.keys),
                    static_cast<int>(news.left_out.size()),
                    keyboard::named_characters(news.left_out).c_str());
}

void PageHost::paste_ended(std::size_t typed, std::size_t left) {
    page_paste_ended(static_cast<double>(typed), static_cast<double>(left));
}

bool PageHost::needs_present() const {
    return picture_.changed(machine().adapter);
}

void PageHost::present() {
    for (const ChangedArea& area : picture_.update(machine().adapter))
        page_paint(picture_.rgba(), area.first_line, area.line_count,
                   area.first_group * pixels_per_group, area.group_count * pixels_per_group);
}

void PageHost::show_paused(bool paused) {
    page_paused(paused ? 1 : 0);
}

void PageHost::mode_set(VideoMode mode) {
    page_set_mode(mode_height(mode));
}

void PageHost::sound(int frequency_hz, float duration_ticks) {
    page_tone(frequency_hz, duration_ticks, duration_ticks * clock_tick_s);
}

// The platform draws the report on the screen itself.
void PageHost::fatal_report(std::string_view) {}

// The only file the program opens is its font; the page says what was wrong with it.
void PageHost::file_failed(const FileFailure& failure) {
    page_font_failed(static_cast<int>(failure.number), failure.reason.c_str());
}

void PageHost::file_read_short(const ShortRead& read) {
    page_font_short(static_cast<int>(read.got_bytes), static_cast<int>(read.asked_bytes));
}

void PageHost::toggle_recording() {
    if (recording_) {
        finish_recording();
        return;
    }
    try {
        recording_ = std::make_unique<record::GifRecording>(page_gif_writer(), machine().adapter,
                                                            machine().now_us);
    } catch (const record::RecordingError& error) {
        std::fprintf(stderr, "trelunax: cannot record: %s\n", error.what());
    }
}

void PageHost::key_wait_passed(Microseconds from_us, Microseconds until_us) {
    if (!recording_) return;
    try {
        recording_->observe_wait(machine().adapter, from_us, until_us);
    } catch (const record::RecordingError& error) {
        recording_.reset();
        std::fprintf(stderr, "trelunax: the recording stopped: %s\n", error.what());
    }
}

void PageHost::observe_recording() {
    try {
        recording_->observe(machine().adapter, machine().now_us);
    } catch (const record::RecordingError& error) {
        recording_.reset();
        std::fprintf(stderr, "trelunax: the recording stopped: %s\n", error.what());
    }
}

void PageHost::finish_recording() {
    if (!recording_) return;
    try {
        recording_->finish(machine().adapter, machine().now_us);
    } catch (const record::RecordingError& error) {
        std::fprintf(stderr, "trelunax: the recording is lost: %s\n", error.what());
    }
    recording_.reset();
}

void PageHost::end(int status) {
    running_ = false;
    ended_at_us_ = machine().now_us;
    finish_recording();
    page_silence();
    present();
    if (!restarting_) page_ended(status);
}

}  // namespace platform::web

int main() {
    static platform::web::PageHost host;
    host.run_forever();
}
