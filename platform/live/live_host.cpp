#include "platform/live/live_host.h"

#include <algorithm>

#include "platform/machine.h"

namespace platform::live {

LiveHost::LiveHost(Microseconds refresh_period_us)
    : refresh_period_us_(refresh_period_us), pacer_(refresh_period_us, max_catch_up_us) {}

void LiveHost::start_pace(Microseconds refresh_period_us) {
    refresh_period_us_ = refresh_period_us;
    pacer_ = Pacer(refresh_period_us, max_catch_up_us);
    clock_reads_ = ClockReads();
    next_refresh_us_ = 0;
}

// Until a tape's end the keyboard is the tape's. A key pressed ends a paste, and counts.
void LiveHost::take_key(const keyboard::KeyEvent& event) {
    if (tape_playing()) return;
    if (paste_.active() && event.kind == keyboard::KeyEvent::Kind::press &&
        !keyboard::is_modifier(event.key)) {
        const std::size_t left = paste_.left();
        paste_.stop();
        paste_ended(paste_.typed(), left);
    }
    keyboard_.take(event, machine().keys);
}

PasteNews LiveHost::paste(std::u32string_view text) {
    if (tape_playing()) return {PasteStart::replaying, 0, {}};
    const ProgramView* program = machine().program;
    if (!program || program->activity() != Activity::editor)
        return {PasteStart::not_in_editor, 0, {}};
    keyboard::PastedKeys pasted =
        keyboard::keys_for_paste(text, program->snapshot().cursor.column, shown_cell_columns);
    PasteNews news{pasted.keys.empty() ? PasteStart::nothing_to_type : PasteStart::typing,
                   pasted.keys.size(), std::move(pasted.left_out)};
    paste_ = keyboard::Paste(std::move(pasted.keys));
    return news;
}

// The next key goes in once the program has read the one before, and only into editor mode.
void LiveHost::feed_paste() {
    if (!paste_.active() || keyboard_.holding()) return;
    const ProgramView* program = machine().program;
    if (!program || program->activity() != Activity::editor) {
        const std::size_t left = paste_.left();
        paste_.stop();
        paste_ended(paste_.typed(), left);
        return;
    }
    paste_.feed(machine().keys);
    if (!paste_.active()) paste_ended(paste_.typed(), 0);
}

void LiveHost::keys_taken() {
    keyboard_.events_done(machine().keys);
}

// The program makes thousands of service calls a second; events and the screen are seen to
// once a display refresh, and the rest of the time this only keeps the pace.
void LiveHost::service_call() {
    const Microseconds machine_us = machine().now_us;
    first_call_of_its_time_ = machine_us != last_call_us_;
    last_call_us_ = machine_us;
    before_pace();
    feed_paste();
    if (holds_now()) hold_still();
    if (!clock_reads_.due(machine().now_us)) return;
    keep_pace(wall_us());
}

// Sleeps while machine time is ahead of the wall clock, waking for events, and to show a
// changed frame when its refresh comes. While the machine runs on, a due refresh waits for
// the end of its run, unless the machine stays behind the clock for longer than the leeway;
// a refresh due this soon is done just before the host sleeps: what the run drew is still
// in the processor's cache then, the picture is the newest, and the next wake-up serves
// both the pace and the refresh.
void LiveHost::keep_pace(Microseconds now_us) {
    if (now_us >= next_refresh_us_ + refresh_leeway_us()) {
        refresh(now_us);
        wait_for_events(now_us);
        now_us = wall_us();
    }
    for (;; now_us = wall_us()) {
        if (holds_now()) {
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
        // A refresh due a leeway or less before the machine goes on waits for it: one wake-up
        // then serves both.
        Microseconds wake_us = resume_us;
        if (needs_present() && next_refresh_us_ + refresh_leeway_us() < resume_us)
            wake_us = next_refresh_us_;
        wait_for_events(wake_us);
    }
}

void LiveHost::refresh(Microseconds now_us) {
    next_refresh_us_ = now_us + refresh_period_us_;
    refreshed(now_us);
    if (needs_present()) present();
}

// The program only reads keys until `most` reads are made or a key comes: sleep until then,
// waking only for events and the host's own chores, and count the reads the wall clock has
// made room for meanwhile. The read the program makes after them is counted in too, so that
// it leaves the machine no later than the wall clock and the pace has nothing to wait for.
std::int64_t LiveHost::pass_empty_reads(std::int64_t most) {
    const Microseconds from_machine_us = machine().now_us;
    const bool bounded = most != reads_without_end;
    const Microseconds until_machine_us = from_machine_us + (most + 1) * key_read_cost_us;
    feed_paste();
    for (;;) {
        const Microseconds now_us = wall_us();
        // Nothing is drawn during the wait: what was drawn before it is shown at once, not a
        // refresh later, which would cost a wake-up of its own.
        if (now_us >= next_refresh_us_)
            refresh(now_us);
        else if (needs_present())
            present();
        if (!machine().keys.empty() || keyboard_.holding()) break;
        if (bounded && pacer_.machine_due_at_us(now_us) >= until_machine_us) break;
        std::optional<Microseconds> wake_us = next_wake_us(now_us);
        if (bounded)
            wake_us = std::min(wake_us.value_or(pacer_.wall_due_at_us(until_machine_us)),
                               pacer_.wall_due_at_us(until_machine_us));
        wait_for_events(wake_us);
    }
    const Microseconds room_us = pacer_.machine_due_at_us(wall_us()) - from_machine_us;
    std::int64_t reads = std::max<Microseconds>(0, room_us / key_read_cost_us - 1);
    if (bounded) reads = std::min(reads, most);
    key_wait_passed(from_machine_us, from_machine_us + reads * key_read_cost_us);
    // The read after the reads passed is no first call of its time: a run that makes every
    // read reads the clock before it at that time.
    if (reads > 0) last_call_us_ = from_machine_us + reads * key_read_cost_us;
    return reads;
}

std::optional<Microseconds> LiveHost::next_wake_us(Microseconds now_us) const {
    std::optional<Microseconds> wake_us = next_chore_us(now_us);
    if (needs_present()) wake_us = std::min(wake_us.value_or(next_refresh_us_), next_refresh_us_);
    return wake_us;
}

// Pause: nothing runs until the key that ends the hold, and machine time stands still with
// it; the host still answers and its chores go on, and the time of day goes on as on the PC.
void LiveHost::hold_still() {
    show_paused(true);
    const Microseconds from_us = wall_us();
    for (;;) {
        const Microseconds now_us = wall_us();
        if (now_us >= next_refresh_us_) refresh(now_us);
        if (!keyboard_.holding()) break;
        wait_for_events(next_wake_us(now_us));
    }
    const Microseconds held_us = wall_us() - from_us;
    pacer_.held_for(held_us);
    hold_machine(held_us);
    show_paused(false);
}

// A tape's hold: the picture stands as long as the Pause did, shown at once and said to be
// held as the Pause was, the host still answering.
void LiveHost::tape_held(Microseconds held_us) {
    show_paused(true);
    if (needs_present()) present();
    const Microseconds until_us = wall_us() + held_us;
    for (Microseconds now_us = wall_us(); now_us < until_us; now_us = wall_us()) {
        if (now_us >= next_refresh_us_) refresh(now_us);
        wait_for_events(std::min(until_us, next_wake_us(now_us).value_or(until_us)));
    }
    pacer_.held_for(held_us);
    show_paused(false);
}

}  // namespace platform::live
