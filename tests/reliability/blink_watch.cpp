/*
 * Follows the cursor bar from one service call to the next and times each stretch in which it
 * stays shown or hidden at one cell. A flip of the bar closes a phase and judges it, unless a key
 * read cut it short or its start was not seen; a phase that goes on too long is reported while it
 * still runs. The caller must call keys_put after adding keys, or a later read could go unnoticed.
 */
#include "tests/reliability/blink_watch.h"

#include "platform/machine.h"
#include "state/program_state.h"
#include "tests/reliability/program_watch.h"

namespace reliability {
namespace {

constexpr platform::Microseconds us_per_cs = 10'000;
constexpr std::size_t most_problems_kept = 20;

std::string seconds(platform::Microseconds us) {
    return std::to_string(static_cast<double>(us) /
                          static_cast<double>(platform::microseconds_per_second));
}

}  // namespace

std::int32_t clock_cs_at(platform::Microseconds us) {
    return static_cast<std::int32_t>((platform::machine().start_time_of_day_cs + us / us_per_cs) %
                                     platform::centiseconds_per_day);
}

void BlinkWatch::keys_put() {
    keys_waiting_ = platform::machine().keys.size();
}

void BlinkWatch::on_service_call() {
    const state::ProgramState& s = state::program_state();
    // A key read since the last call ends the phase under way early, and the phase after it
    // at once.
    const std::size_t keys_waiting = platform::machine().keys.size();
    // With additions counted by keys_put, a smaller buffer means that a key was read.
    if (keys_waiting < keys_waiting_) {
        cut_ = true;
        cut_next_ = true;
    }
    keys_waiting_ = keys_waiting;
    if (s.activity != state::Activity::editor) {
        in_phase_ = false;
        return;
    }
    const bool shown = bar_shown(platform::machine().adapter, s.cursor);
    // Phases are told by the bar going on or off at the same cell; what a cell shows before
    // its first bar is drawn is no phase.
    if (!in_phase_ || !(s.cursor == cell_)) {
        start_phase(shown, s.cursor);
        // Set after start_phase, which clears it: the bar may have been in this state for a while
        // already, so the phase cannot be judged.
        cut_ = true;
        return;
    }
    if (shown != shown_) {
        judge_phase();
        // Saved first, because the mark belongs to the phase now starting and start_phase clears
        // cut_.
        const bool cut = cut_next_;
        start_phase(shown, s.cursor);
        cut_ = cut;
        cut_next_ = false;
        return;
    }
    const platform::Microseconds now = platform::machine().now_us;
    // judge_phase runs only at a flip, so a bar that stops blinking has to be caught here, once
    // per phase.
    if (!cut_ && !reported_long_ && now - start_us_ > longest_phase_us &&
        problems_.size() < most_problems_kept) {
        reported_long_ = true;
        problems_.push_back("the bar has been " + std::string(shown_ ? "shown" : "hidden") +
                            " since " + seconds(start_us_) + " s, still at " + seconds(now) + " s");
    }
}

void BlinkWatch::start_phase(bool shown, state::CellPosition cell) {
    in_phase_ = true;
    shown_ = shown;
    cell_ = cell;
    start_us_ = platform::machine().now_us;
    cut_ = false;
    reported_long_ = false;
}

void BlinkWatch::judge_phase() {
    if (cut_) return;
    const platform::Microseconds end_us = platform::machine().now_us;
    const std::int32_t start_cs = clock_cs_at(start_us_);
    const std::int32_t end_cs = clock_cs_at(end_us);
    // Adding a day before the remainder keeps the difference right across midnight: from 8639995
    // to 5 gives 10 hundredths.
    const std::int32_t elapsed_cs =
        (end_cs - start_cs + platform::centiseconds_per_day) % platform::centiseconds_per_day;
    ++phases_judged_;
    if (end_cs < start_cs) ++midnight_phases_judged_;
    // The minimum goes by the clock's whole hundredths, the maximum by machine time.
    if ((elapsed_cs < shortest_phase_cs || end_us - start_us_ > longest_phase_us) &&
        problems_.size() < most_problems_kept)
        problems_.push_back("a phase from " + seconds(start_us_) + " s to " + seconds(end_us) +
                            " s, " + std::to_string(elapsed_cs) + " hundredths by the clock");
}

}  // namespace reliability
