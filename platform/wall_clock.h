#pragma once
// The wall clock: the local time of day, for the program's clock at start and the names of
// screenshots, and the pacer that keeps machine time from running ahead of it.
#include <cstdint>
#include <ctime>
#include <optional>

#include "platform/machine_time.h"

namespace platform {

std::tm local_time_now();
// Hundredths of a second since local midnight.
std::int32_t local_time_of_day_cs();

// Keeps machine time from running ahead of the wall clock. When the machine is ahead, it
// waits until the machine is a quantum behind, so the machine then runs that quantum at once
// and the host wakes only now and then; after a stall it forgets all but max_lag of the
// arrears, so the machine never races to catch up.
// After a stall, or while the host could not run, the machine catches up this much at most.
inline constexpr Microseconds max_catch_up_us = 100'000;

class Pacer {
  public:
    Pacer(Microseconds quantum_us, Microseconds max_lag_us)
        : quantum_us_(quantum_us), max_lag_us_(max_lag_us) {}

    // The wall time at which the machine, at machine_us now, may go on; wall_us or earlier
    // means at once. The first call ties machine time to the wall clock.
    Microseconds resume_at_us(Microseconds machine_us, Microseconds wall_us);

    // The machine stood still for this long of wall time, and goes on from where it was
    // without making up for it.
    void held_for(Microseconds wall_us);
    // The machine at machine_us is due at wall_us from now on, whatever it was due at before
    // (a replay's speed changed).
    void tie(Microseconds machine_us, Microseconds wall_us) {
        wall_at_machine_start_us_ = wall_us - machine_us;
    }

    // Once tied: the machine time due at this wall time, and the wall time this machine time
    // is due at.
    Microseconds machine_due_at_us(Microseconds wall_us) const;
    Microseconds wall_due_at_us(Microseconds machine_us) const;

  private:
    Microseconds quantum_us_;
    Microseconds max_lag_us_;
    std::optional<Microseconds> wall_at_machine_start_us_;
};

// The program makes thousands of service calls a second, and reading the clock costs more
// than most of them. Until machine time reaches where the wall clock stood at its last
// reading, the machine is behind the clock and there is nothing to pace: the clock is read
// again only then, or after so many calls spending no machine time, for a host's chores.
class ClockReads {
  public:
    static constexpr int calls_between_reads = 64;

    // Whether this call is to read the clock.
    bool due(Microseconds machine_us) {
        if (machine_us < reached_machine_us_ && ++calls_unread_ < calls_between_reads) return false;
        calls_unread_ = 0;
        return true;
    }
    // The clock was read and the machine found behind it: the machine time due then.
    void reached(Microseconds machine_us) { reached_machine_us_ = machine_us; }

  private:
    Microseconds reached_machine_us_ = 0;
    int calls_unread_ = 0;
};

}  // namespace platform
