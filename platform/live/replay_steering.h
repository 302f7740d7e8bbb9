#pragma once
// Steering a replay. While a tape plays into a live run the keyboard is the player's: it
// pauses and goes on, plays faster or slower (x2 up to x64, then as fast as the machine goes,
// showing only what a display refresh shows), jumps ahead to a moment (drawing nothing on the
// way) or to the tape's end, where it hands the keyboard over, and hands it over at once.
// Nothing of what the program does changes: only how fast machine time runs against the wall
// clock, and only while the tape plays.
//
// The window and the page share it through the live core (live_host.h): a host's keys go to
// replay_command_for() there by themselves (Space, the arrows, End, Esc); a host's own
// controls call LiveHost::steer_replay() and LiveHost::jump_replay_to(), and the core tells
// the host what to show through LiveHost::show_replay().
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/keyboard/key_event.h"
#include "platform/machine_time.h"

namespace platform::live {

enum class ReplayCommand {
    pause_or_go_on,
    faster,
    slower,
    to_end,     // jump to the end and hand over there
    hand_over,  // stop here and hand over now
};

// The speeds in order, as times the tape's own pace; fastest_speed stands for as fast as the
// machine goes.
inline constexpr int fastest_speed = 0;
inline constexpr std::array<int, 8> replay_speeds{1, 2, 4, 8, 16, 32, 64, fastest_speed};

// A jump that has run this long shows its progress.
inline constexpr Microseconds long_jump_us = 300'000;

enum class Jump { none, to_moment, to_end };

// What a host shows of the replay.
struct ReplayStatus {
    Microseconds position_us = 0;  // machine time
    Microseconds length_us = 0;    // the tape's end
    int speed = 1;                 // one of replay_speeds
    bool paused = false;
    Jump jump = Jump::none;
    Microseconds jump_to_us = 0;  // a jump's target (the end for to_end)
    bool long_jump = false;       // a jump under way for long_jump_us or more
};

// The player's command for a key pressed while a tape plays, as media players have them:
// Space pauses and goes on, Right and Up go faster, Left and Down slower, End jumps to the end,
// Esc hands over here. Other keys do nothing while the tape plays.
std::optional<ReplayCommand> replay_command_for(const keyboard::KeyEvent& press);

// A moment as a player shows it: "0:07", "12:34", "1:02:03" (whole seconds, rounded down).
std::string replay_time_text(Microseconds us);
// The speed as a player shows it: "x4", or "fastest".
std::string replay_speed_text(int speed);

// The player's state: what the live core paces by. It knows nothing of the machine; the core
// tells it the tape's length, when a jump has arrived and when the tape has ended.
class ReplaySteering {
  public:
    ReplaySteering() = default;

    void steer(ReplayCommand command);
    // Runs on flat out, drawing nothing, to this moment, and goes on there as before (paused
    // or at its speed); a moment at or after the end is the jump to the end.
    void jump_to(Microseconds at_us, Microseconds now_us);
    // The jump to a moment has come to it.
    void arrived() { jump_ = Jump::none; }

    bool paused() const { return paused_ && jump_ == Jump::none; }
    int speed() const { return replay_speeds[speed_index_]; }
    Jump jump() const { return jump_; }
    Microseconds jump_to_us() const { return jump_to_us_; }
    // Machine time runs with no pace: a jump, or the fastest speed.
    bool unpaced() const { return jump_ != Jump::none || speed() == fastest_speed; }
    // Whether the player asked to hand over now.
    bool hands_over() const { return hand_over_; }

    // The tape's end, once it is known (a host may steer before the run starts).
    void set_length(Microseconds length_us);
    Microseconds length_us() const { return length_us_; }

  private:
    bool paused_ = false;
    std::size_t speed_index_ = 0;
    Jump jump_ = Jump::none;
    Microseconds jump_to_us_ = 0;
    bool hand_over_ = false;
    Microseconds length_us_ = 0;
};

}  // namespace platform::live
