#include "platform/web/page_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/machine.h"
#include "platform/program.h"
#include "platform/services.h"
#include "platform/wall_clock.h"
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
// What the page asks: bit 0 a new start; and where to hold, written as [pass, machine us].
int page_requests(double passes, double machine_us, double* hold);
void page_held(double passes, double machine_us);
// Gives the browser its thread back for up to ms, less when a key or a request comes.
void page_wait(int ms);
}

namespace platform::web {
namespace {

constexpr int restart_request = 1;
constexpr int record_request = 2;
constexpr int code_buffer_size = 32;
constexpr Microseconds microseconds_per_millisecond = 1000;
// How often a program held for a test looks at the page again.
constexpr int held_poll_ms = 5;
// How often a program held by Pause looks for the key that ends the hold.
constexpr int paused_poll_ms = 20;

Microseconds wall_us() {
    return static_cast<Microseconds>(emscripten_get_now() * microseconds_per_millisecond);
}

int milliseconds_in(Microseconds us) {
    return static_cast<int>((us + microseconds_per_millisecond - 1) / microseconds_per_millisecond);
}

}  // namespace

void PageHost::run_forever() {
    for (;;) {
        restart_asked_ = restarting_ = false;
        pacer_ = Pacer(display_refresh_us, max_catch_up_us);
        clock_reads_ = ClockReads();
        picture_ = PagePicture();
        const std::int32_t time_of_day_cs = local_time_of_day_cs();
        page_started(time_of_day_cs);
        last_yield_us_ = wall_us();
        running_ = true;
        requests_taken_ = false;
        run_program({*this, time_of_day_cs});
        while (!restart_asked_) {
            page_wait(milliseconds_in(idle_look_us));
            take_page_events();
            take_page_requests();
        }
    }
}

void PageHost::service_call() {
    // What the page asked before the program started, a hold from its very start among
    // them, is taken in before the program's first step, not at its first yield.
    if (!requests_taken_) [[unlikely]] {
        requests_taken_ = true;
        take_page_requests();
    }
    if (hold_pass_ >= 0 || hold_time_us_ >= 0) [[unlikely]] {
        if (hold_due()) hold();
    }
    if (recording_) observe_recording();
    keep_pace();
}

void PageHost::keep_pace() {
    if (keyboard_.holding()) hold_still();
    if (!clock_reads_.due(machine().now_us)) return;
    const Microseconds now_us = wall_us();
    const Microseconds resume_us = pacer_.resume_at_us(machine().now_us, now_us);
    if (resume_us > now_us) {
        yield_to_page(resume_us - now_us);
    } else {
        clock_reads_.reached(pacer_.machine_due_at_us(now_us));
        if (now_us - last_yield_us_ >= max_run_without_yield_us) yield_to_page(0);
    }
}

void PageHost::yield_to_page(Microseconds for_us) {
    paint();
    emscripten_sleep(static_cast<unsigned>(milliseconds_in(for_us)));
    after_yield();
}

void PageHost::wait_on_page(Microseconds for_us) {
    paint();
    page_wait(milliseconds_in(for_us));
    after_yield();
}

void PageHost::after_yield() {
    last_yield_us_ = wall_us();
    take_page_events();
    take_page_requests();
    if (restart_asked_) {
        restarting_ = true;
        end_program(0);
    }
}

// The reads are let pass as the wall clock runs, the browser having its thread meanwhile,
// until a key comes or the last of them is due. The read the program makes after them is
// counted in too, so that it leaves the machine no later than the wall clock. While a test
// holds at a moment, they are taken one by one, so that the hold lands on the same read as
// in the native runner.
std::int64_t PageHost::pass_empty_reads(std::int64_t most) {
    if (hold_pass_ >= 0 || hold_time_us_ >= 0) return 0;
    const Microseconds from_machine_us = machine().now_us;
    const bool bounded = most != reads_without_end;
    const Microseconds until_machine_us = from_machine_us + (most + 1) * key_read_cost_us;
    for (;;) {
        if (!machine().keys.empty() || keyboard_.holding()) break;
        const Microseconds now_us = wall_us();
        Microseconds wait_us = idle_look_us;
        if (bounded) {
            const Microseconds due_us = pacer_.wall_due_at_us(until_machine_us);
            if (due_us <= now_us) break;
            wait_us = std::min(wait_us, due_us - now_us);
        }
        wait_on_page(wait_us);
    }
    const Microseconds room_us = pacer_.machine_due_at_us(wall_us()) - from_machine_us;
    const std::int64_t reads = std::max<Microseconds>(0, room_us / key_read_cost_us - 1);
    return bounded ? std::min(reads, most) : reads;
}

void PageHost::take_page_events() {
    std::array<char, code_buffer_size> code{};
    std::array<std::int32_t, 2> info{};
    for (;;) {
        const int kind = page_take_event(code.data(), code_buffer_size, info.data());
        if (kind == no_event) {
            keyboard_.events_done(machine().keys);
            return;
        }
        const PageEvent event{kind, code.data(), static_cast<char32_t>(info[0]),
                              static_cast<std::uint32_t>(info[1])};
        for (const keyboard::KeyEvent& key : key_events_of(event))
            keyboard_.take(key, machine().keys);
    }
}

void PageHost::take_page_requests() {
    std::array<double, 2> hold{};
    const int requests = page_requests(static_cast<double>(program_passes()),
                                       static_cast<double>(machine().now_us), hold.data());
    if (requests & restart_request) restart_asked_ = true;
    // Once the program has ended there is nothing to record.
    if ((requests & record_request) && running_) toggle_recording();
    hold_pass_ = hold[0];
    hold_time_us_ = hold[1];
}

void PageHost::paint() {
    for (const ChangedArea& area : picture_.update(machine().adapter))
        page_paint(picture_.rgba(), area.first_line, area.line_count,
                   area.first_group * pixels_per_group, area.group_count * pixels_per_group);
}

bool PageHost::hold_due() const {
    return (hold_pass_ >= 0 && static_cast<double>(program_passes()) >= hold_pass_) ||
           (hold_time_us_ >= 0 && static_cast<double>(machine().now_us) >= hold_time_us_);
}

// The program stands still, its picture shown, while the page looks at it and types keys.
void PageHost::hold() {
    paint();
    page_held(static_cast<double>(program_passes()), static_cast<double>(machine().now_us));
    while (hold_due() && !restart_asked_) {
        emscripten_sleep(held_poll_ms);
        take_page_events();
        take_page_requests();
    }
    last_yield_us_ = wall_us();
}

// Pause: nothing runs until the key that ends the hold, and machine time stands still with
// it; the page still answers, and the time of day goes on.
void PageHost::hold_still() {
    const Microseconds from_us = wall_us();
    while (keyboard_.holding() && !restart_asked_) {
        paint();
        emscripten_sleep(paused_poll_ms);
        take_page_events();
        take_page_requests();
    }
    last_yield_us_ = wall_us();
    pacer_.held_for(last_yield_us_ - from_us);
}

void PageHost::mode_set(VideoMode mode) {
    page_set_mode(mode_height(mode));
}

void PageHost::tone(int frequency_hz, float duration_ticks) {
    page_tone(frequency_hz, duration_ticks, duration_ticks * clock_tick_s);
}

// The platform draws the report on the screen itself.
void PageHost::fatal_report(std::string_view) {}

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
    finish_recording();
    page_silence();
    paint();
    if (!restarting_) page_ended(status);
}

}  // namespace platform::web

int main() {
    static platform::web::PageHost host;
    host.run_forever();
}
