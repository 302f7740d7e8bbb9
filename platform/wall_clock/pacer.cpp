/*
 * Keeps one offset, the wall time at which machine time was zero, and works out its answers from
 * it. resume_at_us sets it on its first call; until then the conversions take it as zero and
 * held_for does nothing.
 */
#include "platform/wall_clock/pacer.h"

namespace platform {

Microseconds Pacer::resume_at_us(Microseconds machine_us, Microseconds wall_us) {
    if (!wall_at_machine_start_us_) wall_at_machine_start_us_ = wall_us - machine_us;
    Microseconds& start_us = *wall_at_machine_start_us_;
    const Microseconds due_us = start_us + machine_us;  // when this machine moment is due
    if (wall_us - due_us > max_lag_us_) start_us = wall_us - max_lag_us_ - machine_us;
    if (start_us + machine_us <= wall_us) return wall_us;
    // Due in 1,000 us with a quantum of 16,667: resume in 17,667.
    return start_us + machine_us + quantum_us_;
}

Microseconds Pacer::machine_due_at_us(Microseconds wall_us) const {
    return wall_us - wall_at_machine_start_us_.value_or(0);
}

Microseconds Pacer::wall_due_at_us(Microseconds machine_us) const {
    return wall_at_machine_start_us_.value_or(0) + machine_us;
}

void Pacer::held_for(Microseconds wall_us) {
    if (wall_at_machine_start_us_) *wall_at_machine_start_us_ += wall_us;
}

}  // namespace platform
