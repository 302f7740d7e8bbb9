/*
 * Turns key presses into replay commands, keeps the steering state they change, and writes times
 * and speeds as text. Nothing here moves the replay: LiveHost passes commands in, then reads the
 * state to pace, pause, jump or stop the tape. A jump may be asked before the tape's length is
 * known; set_length then settles it.
 */
#include "platform/live/replay_steering.h"

#include <cstdio>

namespace platform::live {
namespace {

constexpr Microseconds seconds_per_minute = 60;
constexpr Microseconds seconds_per_hour = 60 * seconds_per_minute;

}  // namespace

std::optional<ReplayCommand> replay_command_for(const keyboard::KeyEvent& press) {
    using keyboard::PcKey;
    if (press.kind != keyboard::KeyEvent::Kind::press) return std::nullopt;
    switch (press.key) {
        case PcKey::space:
            return ReplayCommand::pause_or_go_on;
        case PcKey::right:
        case PcKey::up:
            return ReplayCommand::faster;
        case PcKey::left:
        case PcKey::down:
            return ReplayCommand::slower;
        case PcKey::end:
            return ReplayCommand::to_end;
        case PcKey::escape:
            return ReplayCommand::hand_over;
        default:
            return std::nullopt;
    }
}

std::string replay_time_text(Microseconds us) {
    // Part seconds are dropped and negative times show as 0:00; 3725 seconds give 1:02:05, 65 give
    // 1:05.
    const Microseconds seconds = us < 0 ? 0 : us / microseconds_per_second;
    char text[32];
    const auto hours = static_cast<long long>(seconds / seconds_per_hour);
    const auto minutes = static_cast<long long>(seconds % seconds_per_hour / seconds_per_minute);
    const auto within = static_cast<long long>(seconds % seconds_per_minute);
    if (hours > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, within);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", minutes, within);
    return text;
}

std::string replay_speed_text(int speed) {
    return speed == fastest_speed ? "fastest" : "x" + std::to_string(speed);
}

void ReplaySteering::steer(ReplayCommand command) {
    switch (command) {
        case ReplayCommand::pause_or_go_on:
            paused_ = !paused_;
            return;
        case ReplayCommand::faster:
            // At either end of the speed table a further step does nothing, so the index stays
            // valid.
            if (speed_index_ + 1 < replay_speeds.size()) ++speed_index_;
            return;
        case ReplayCommand::slower:
            if (speed_index_ > 0) --speed_index_;
            return;
        case ReplayCommand::to_end:
            jump_ = Jump::to_end;
            jump_to_us_ = length_us_;
            return;
        case ReplayCommand::hand_over:
            // Only noted here; LiveHost stops the tape at a service call, and a paused replay
            // stops standing still for it.
            hand_over_ = true;
            return;
    }
}

// A jump to the end is never cut short by a later moment. With a length of 60 s, 70 s becomes the
// jump to the end; at 20 s, a jump to 15 s changes nothing, and one already under way stands.
void ReplaySteering::jump_to(Microseconds at_us, Microseconds now_us) {
    if (jump_ == Jump::to_end) return;
    // A length of 0 is not compared against, so a moment asked early is kept as it is.
    if (length_us_ > 0 && at_us >= length_us_) {
        steer(ReplayCommand::to_end);
        return;
    }
    if (at_us <= now_us) return;
    jump_ = Jump::to_moment;
    jump_to_us_ = at_us;
}

void ReplaySteering::set_length(Microseconds length_us) {
    length_us_ = length_us;
    // A jump to 90 s asked before a 60 s tape began becomes the jump to its end, and one to the
    // end gets its real target.
    if (jump_ == Jump::to_end || (jump_ == Jump::to_moment && jump_to_us_ >= length_us_)) {
        jump_ = Jump::to_end;
        jump_to_us_ = length_us_;
    }
}

}  // namespace platform::live
