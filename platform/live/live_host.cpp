#include "platform/live/live_host.h"

#include <algorithm>

#include "platform/machine.h"

namespace platform::live {
namespace {

// Flat out, the wall clock is looked at again once machine time has run on this much: often
// enough for a refresh, seldom enough to cost nothing.
constexpr Microseconds unpaced_look_every_us = 10'000;

}  // namespace

LiveHost::LiveHost(Microseconds refresh_period_us)
    : refresh_period_us_(refresh_period_us), pacer_(refresh_period_us, max_catch_up_us) {}

void LiveHost::start_pace(Microseconds refresh_period_us) {
    refresh_period_us_ = refresh_period_us;
    pacer_ = Pacer(refresh_period_us, max_catch_up_us);
    clock_reads_ = ClockReads();
    next_refresh_us_ = 0;
    steering_ = ReplaySteering();
    steering_begun_ = false;
    paced_base_us_ = wall_base_us_ = 0;
}

// Until a tape's end the keyboard is the tape's, and its keys steer the replay. A key pressed
// ends a paste, and counts.
void LiveHost::take_key(const keyboard::KeyEvent& event) {
    if (tape_playing()) {
        if (const auto command = replay_command_for(event)) steer_replay(*command);
        return;
    }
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
    if (steering_begun_ || tape_playing()) [[unlikely]] {
        if (!steer_at_call()) return;
    }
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
    const unsigned changes = steering_changes_;
    for (;; now_us = wall_us()) {
        if (holds_now()) {
            hold_still();
            now_us = wall_us();
        }
        // Steered meanwhile: the next call paces as steered.
        if (steering_changes_ != changes) return;
        const Microseconds paced_now_us = paced_us(now_us);
        const Microseconds resume_us = pacer_.resume_at_us(machine().now_us, paced_now_us);
        if (resume_us <= paced_now_us) {
            clock_reads_.reached(pacer_.machine_due_at_us(paced_now_us));
            return;
        }
        if (now_us + refresh_leeway_us() >= next_refresh_us_) {
            refresh(now_us);
            continue;
        }
        // A refresh due a leeway or less before the machine goes on waits for it: one wake-up
        // then serves both.
        Microseconds wake_us = wall_for_paced_us(resume_us);
        if (needs_present() && next_refresh_us_ + refresh_leeway_us() < wake_us)
            wake_us = next_refresh_us_;
        wait_for_events(wake_us);
    }
}

void LiveHost::refresh(Microseconds now_us) {
    next_refresh_us_ = now_us + refresh_period_us_;
    refreshed(now_us);
    if (needs_present()) present();
    if (steering_begun_) show_replay(*replay_status());
}

// The program only reads keys until `most` reads are made or a key comes: sleep until then,
// waking only for events and the host's own chores, and count the reads the wall clock has
// made room for meanwhile. The read the program makes after them is counted in too, so that
// it leaves the machine no later than the wall clock and the pace has nothing to wait for.
std::int64_t LiveHost::pass_empty_reads(std::int64_t most) {
    const bool bounded = most != reads_without_end;
    if (steering_begun_) [[unlikely]] {
        // Paused, the read after this stands still; flat out, the wait passes at once.
        if (steering_.paused()) return 0;
        if (steering_.unpaced() && bounded) return reads_unpaced(most);
    }
    const Microseconds from_machine_us = machine().now_us;
    const Microseconds until_machine_us = from_machine_us + (most + 1) * key_read_cost_us;
    const unsigned changes = steering_changes_;
    feed_paste();
    for (;;) {
        const Microseconds now_us = wall_us();
        // Nothing is drawn during the wait: what was drawn before it is shown at once, not a
        // refresh later, which would cost a wake-up of its own.
        if (now_us >= next_refresh_us_)
            refresh(now_us);
        else if (needs_present())
            present();
        if (!machine().keys.empty() || keyboard_.holding() || steering_changes_ != changes) break;
        const Microseconds paced_now_us = paced_us(now_us);
        if (bounded && pacer_.machine_due_at_us(paced_now_us) >= until_machine_us) break;
        std::optional<Microseconds> wake_us = next_wake_us(now_us);
        if (bounded) {
            const Microseconds due_us = wall_for_paced_us(pacer_.wall_due_at_us(until_machine_us));
            wake_us = std::min(wake_us.value_or(due_us), due_us);
        }
        wait_for_events(wake_us);
    }
    const Microseconds room_us =
        steering_changes_ != changes
            ? 0
            : pacer_.machine_due_at_us(paced_us(wall_us())) - from_machine_us;
    std::int64_t reads = std::max<Microseconds>(0, room_us / key_read_cost_us - 1);
    if (bounded) reads = std::min(reads, most);
    key_wait_passed(from_machine_us, from_machine_us + reads * key_read_cost_us);
    // The read after the reads passed is no first call of its time: a run that makes every
    // read reads the clock before it at that time.
    if (reads > 0) last_call_us_ = from_machine_us + reads * key_read_cost_us;
    return reads;
}

// A jump passes no more of the wait than takes it to the call just before its moment, which
// the loop's own calls then meet.
std::int64_t LiveHost::reads_unpaced(std::int64_t most) {
    const Microseconds from_machine_us = machine().now_us;
    look_unpaced();
    if (steering_.jump() == Jump::to_moment)
        most = std::min<std::int64_t>(
            most, std::max<Microseconds>(0, steering_.jump_to_us() - from_machine_us - 1) /
                      key_read_cost_us);
    key_wait_passed(from_machine_us, from_machine_us + most * key_read_cost_us);
    if (most > 0) last_call_us_ = from_machine_us + most * key_read_cost_us;
    return most;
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

// A tape's hold: the picture stands as long as the Pause did (at the replay's speed), shown at
// once and said to be held as the Pause was, the host still answering. Flat out it stands not
// at all; steered meanwhile, no longer.
void LiveHost::tape_held(Microseconds held_us) {
    if (steering_begun_ && steering_.unpaced()) return;
    show_paused(true);
    if (needs_present()) present();
    const Microseconds until_us = wall_us() + held_us / paced_speed();
    const unsigned changes = steering_changes_;
    for (Microseconds now_us = wall_us(); now_us < until_us; now_us = wall_us()) {
        if (now_us >= next_refresh_us_) refresh(now_us);
        if (steering_changes_ != changes) break;
        wait_for_events(std::min(until_us, next_wake_us(now_us).value_or(until_us)));
    }
    pacer_.held_for(held_us);
    show_paused(false);
}

void LiveHost::tone(int frequency_hz, float duration_ticks) {
    if (steering_begun_ && steering_.unpaced()) return;
    sound(frequency_hz, duration_ticks / static_cast<float>(paced_speed()));
}

// Flat out nothing waits for the paced clock, which then runs as the wall clock does.
int LiveHost::paced_speed() const {
    return steering_begun_ && steering_.speed() != fastest_speed ? steering_.speed() : 1;
}

Microseconds LiveHost::paced_us(Microseconds wall_us) const {
    return paced_base_us_ + (wall_us - wall_base_us_) * paced_speed();
}

Microseconds LiveHost::wall_for_paced_us(Microseconds paced_us) const {
    const int speed = paced_speed();
    return wall_base_us_ + (paced_us - paced_base_us_ + speed - 1) / speed;
}

void LiveHost::rebase_paced_clock(Microseconds now_us) {
    paced_base_us_ = paced_us(now_us);
    wall_base_us_ = now_us;
}

void LiveHost::steer_replay(ReplayCommand command) {
    const bool before_the_run = !steering_begun_;
    if (command == ReplayCommand::to_end && steering_.jump() != Jump::to_end)
        jump_started_us_ = wall_us();
    rebase_paced_clock(wall_us());
    steering_.steer(command);
    if (before_the_run) return;
    steered();
}

bool LiveHost::jump_replay_to(Microseconds at_us) {
    if (steering_begun_ && at_us < machine().now_us) return false;
    const Jump before = steering_.jump();
    steering_.jump_to(at_us, steering_begun_ ? machine().now_us : 0);
    if (steering_.jump() != before) jump_started_us_ = wall_us();
    if (steering_begun_) steered();
    return true;
}

std::optional<ReplayStatus> LiveHost::replay_status() const {
    if (!steering_begun_) return std::nullopt;
    const Jump jump = steering_.jump();
    return ReplayStatus{machine().now_us,
                        steering_.length_us(),
                        steering_.speed(),
                        steering_.paused(),
                        jump,
                        steering_.jump_to_us(),
                        jump != Jump::none && wall_us() - jump_started_us_ >= long_jump_us};
}

// Every wait under way ends, and the machine is due where it stands, on the paced clock.
void LiveHost::steered() {
    ++steering_changes_;
    rebase_paced_clock(wall_us());
    pacer_.tie(machine().now_us, paced_base_us_);
    clock_reads_ = ClockReads();
    next_unpaced_look_us_ = 0;
    show_replay(*replay_status());
}

// A tape began playing, or has ended or been handed over.
bool LiveHost::steer_at_call() {
    Machine& m = machine();
    if (!steering_begun_) {
        begin_steering();
    } else if (!m.player) {
        end_steering();
        return true;
    }
    // The call a jump arrives at is the first at or after its moment, as an `at` line's is.
    if (steering_.jump() == Jump::to_moment && m.now_us >= steering_.jump_to_us()) arrive();
    // A pause stands at the first call of a machine time, so that the picture standing is the
    // run's at that moment.
    if (steering_.paused() && first_call_of_its_time_) stand_still();
    if (steering_.hands_over()) {
        stop_tape();
        end_steering();
        return true;
    }
    if (!steering_.unpaced()) return true;
    before_pace();
    look_unpaced();
    return false;
}

void LiveHost::begin_steering() {
    steering_begun_ = true;
    steering_.set_length(machine().player->end_us());
    if (steering_.jump() != Jump::none) jump_started_us_ = wall_us();
    steered();
}

// The keyboard is the user's from here, and the picture is shown as it stands; the host is
// shown the replay as it ended, at its end or before it.
void LiveHost::end_steering() {
    show_replay(*replay_status());
    rebase_paced_clock(wall_us());
    steering_ = ReplaySteering();
    steering_begun_ = false;
    ++steering_changes_;
    pacer_.tie(machine().now_us, paced_base_us_);
    clock_reads_ = ClockReads();
    if (needs_present()) present();
    replay_ended();
}

void LiveHost::arrive() {
    steering_.arrived();
    steered();
    if (needs_present()) present();
}

void LiveHost::stand_still() {
    if (needs_present()) present();
    show_replay(*replay_status());
    while (steering_.paused() && !steering_.hands_over()) {
        const Microseconds now_us = wall_us();
        if (now_us >= next_refresh_us_) refresh(now_us);
        if (!steering_.paused()) break;
        wait_for_events(next_wake_us(now_us));
    }
}

void LiveHost::look_unpaced() {
    const Microseconds machine_us = machine().now_us;
    if (machine_us < next_unpaced_look_us_) return;
    next_unpaced_look_us_ = machine_us + unpaced_look_every_us;
    const Microseconds now_us = wall_us();
    if (now_us < next_refresh_us_) return;
    next_refresh_us_ = now_us + refresh_period_us_;
    refreshed(now_us);
    wait_for_events(now_us);
    if (!steering_begun_) return;
    if (steering_.jump() == Jump::none && needs_present()) present();
    show_replay(*replay_status());
}

}  // namespace platform::live
