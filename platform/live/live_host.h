#pragma once
// What the window and the page share as live hosts: machine time kept to a wall clock, the
// changed cells shown once a display refresh, the waits for a key slept through, and Pause
// holding the program with the time held counted as on the PC. A live host says only how
// to read its wall clock, how to give up the thread until an event, how to show what
// changed and what its own chores are.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/keyboard/key_event.h"
#include "platform/keyboard/paste.h"
#include "platform/keyboard/pc_keyboard.h"
#include "platform/live/replay_steering.h"
#include "platform/machine_time.h"
#include "platform/wall_clock.h"

namespace platform::live {

// A 60 Hz display's refresh, for a host that cannot ask its display.
inline constexpr Microseconds usual_refresh_us = 16'667;

// What became of a text pasted, for the host to tell its user.
enum class PasteStart { typing, not_in_editor, replaying, nothing_to_type };
struct PasteNews {
    PasteStart start;
    std::size_t keys = 0;     // the keys that type it
    std::u32string left_out;  // each character left out, once
};

class LiveHost : public Host {
  public:
    void service_call() final;
    std::int64_t pass_empty_reads(std::int64_t most) override;
    void tape_held(Microseconds held_us) final;
    // A tone is heard at the tape's pace while a replay runs faster, and not at all while it
    // runs flat out.
    void tone(int frequency_hz, float duration_ticks) final;

  protected:
    explicit LiveHost(Microseconds refresh_period_us);

    // A new run, or a display of another refresh rate: the pace starts afresh.
    void start_pace(Microseconds refresh_period_us);
    // A key event from the host's keyboard, into the keyboard buffer.
    void take_key(const keyboard::KeyEvent& event);
    // The host has taken every event it had queued.
    void keys_taken();
    // Pause holds the program.
    bool paused() const { return keyboard_.holding(); }
    // Text pasted: typed into editor mode as keys, one at a time as the program reads them,
    // until they are all typed or a key pressed ends it (that key goes on as usual). A new
    // paste replaces one still typing.
    PasteNews paste(std::u32string_view text);
    bool pasting() const { return paste_.active(); }
    Microseconds refresh_period_us() const { return refresh_period_us_; }

    // Steering a replay while a tape plays (replay_steering.h). Asked between start_pace()
    // and the run's start (a command line's moment to start at), it applies from the start.
    void steer_replay(ReplayCommand command);
    // A jump ahead to this moment of the tape (at or past its end: the jump to the end); false
    // for a moment before the replay's, which only a replay from the start can reach: the host
    // starts the run again and jumps.
    bool jump_replay_to(Microseconds at_us);
    // What the host shows of the replay; nothing when no tape plays.
    std::optional<ReplayStatus> replay_status() const;

    // Microseconds on the host's steady clock.
    virtual Microseconds wall_us() const = 0;
    // Gives up the thread until the wall clock reaches wake_us (nothing: until an event) or
    // an event comes sooner, and takes in the events that came; a wake_us already passed
    // only lets the system run once.
    virtual void wait_for_events(std::optional<Microseconds> wake_us) = 0;
    // Whether the adapter has changed since it was last shown, and showing it.
    virtual bool needs_present() const = 0;
    virtual void present() = 0;
    // At every service call, before the pace: the host's own look at the machine.
    virtual void before_pace() {}
    // At every refresh, before the picture is shown.
    virtual void refreshed(Microseconds /*now_us*/) {}
    // When the host next has something of its own to do while the program waits or is
    // held; nothing: not before an event.
    virtual std::optional<Microseconds> next_chore_us(Microseconds /*now_us*/) const {
        return std::nullopt;
    }
    // Pause began or ended: the host says so to its user.
    virtual void show_paused(bool /*paused*/) {}
    // The tape played into the run has come to its end or been handed over, at this service
    // call: the keyboard is the user's from now on, and the host says so at once, whatever
    // the program waits for next (the help screen's wait for a key has no end to wake at).
    virtual void replay_ended() {}
    // The key reads from from_us until until_us were passed in one go, with no service call:
    // nothing changed meanwhile, and a recording's look due then is made now.
    virtual void key_wait_passed(Microseconds /*from_us*/, Microseconds /*until_us*/) {}
    // A paste has ended: `typed` keys of it typed, and `left` not, a key having ended it.
    virtual void paste_ended(std::size_t /*typed*/, std::size_t /*left*/) {}
    // The replay's state to show: at its start, when steered, at every refresh while it
    // plays, a refresh at a time through a jump, and as it ends (its position short of its
    // length when handed over before the end). The host shows no more often than it likes;
    // tape_playing() is false from the end on.
    virtual void show_replay(const ReplayStatus& /*status*/) {}
    // Sound a tone (Host::tone), as the live core lets it be heard.
    virtual void sound(int frequency_hz, float duration_ticks) = 0;

  private:
    void keep_pace(Microseconds now_us);
    void refresh(Microseconds now_us);
    // Pause holds at the first service call of a machine time, where a replay, which makes
    // every key read, plays a tape's hold of that time: the picture the replay holds is the one
    // the user saw, and every call at one machine time reads the same clock. One that came
    // later in a time, or while a key wait was passed in one go, waits the few calls until the
    // next.
    bool holds_now() const { return keyboard_.holding() && first_call_of_its_time_; }
    void hold_still();
    void feed_paste();
    // The host's next chore, or the refresh that shows what changed, whichever comes first.
    std::optional<Microseconds> next_wake_us(Microseconds now_us) const;
    Microseconds refresh_leeway_us() const { return refresh_period_us_ / 4; }

    // The pace's own clock: the wall clock run at the replay's speed (the wall clock itself
    // when no tape plays). The pacer keeps machine time to it.
    Microseconds paced_us(Microseconds wall_us) const;
    Microseconds wall_for_paced_us(Microseconds paced_us) const;
    // How many times faster than the wall clock the paced clock runs.
    int paced_speed() const;
    // The paced clock so far, at the speed until now, becomes its base: a new speed counts
    // from here.
    void rebase_paced_clock(Microseconds now_us);
    // The replay was steered: the paced clock goes on from here at the new speed, and the
    // machine is due now where it stands.
    void steered();
    // At a service call while a tape plays or just after: whether the usual pace follows.
    bool steer_at_call();
    void begin_steering();
    void end_steering();
    void arrive();
    // The replay paused: nothing runs, the host still answers.
    void stand_still();
    // Flat out: the host's chores and events, and the picture unless jumping, once a refresh.
    void look_unpaced();
    std::int64_t reads_unpaced(std::int64_t most);

    keyboard::PcKeyboard keyboard_;
    keyboard::Paste paste_;
    Microseconds refresh_period_us_;
    // The machine may fall a display refresh behind before it runs on, in one go: the
    // picture changes once a refresh anyway, and the host wakes no more often than that.
    Pacer pacer_;
    ClockReads clock_reads_;
    Microseconds next_refresh_us_ = 0;
    Microseconds last_call_us_ = -1;
    bool first_call_of_its_time_ = false;

    ReplaySteering steering_;
    bool steering_begun_ = false;
    // Counts the steering's changes, so that a wait steered in ends.
    unsigned steering_changes_ = 0;
    Microseconds jump_started_us_ = 0;       // wall time
    Microseconds next_unpaced_look_us_ = 0;  // machine time
    Microseconds paced_base_us_ = 0;
    Microseconds wall_base_us_ = 0;
};

}  // namespace platform::live
