#include "platform/wall_clock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr Microseconds quantum_us = 4'000;
constexpr Microseconds max_lag_us = 100'000;

TEST(Pacer, TheMachineGoesOnWhileItIsNotAhead) {
    Pacer pacer(quantum_us, max_lag_us);
    EXPECT_EQ(pacer.resume_at_us(0, 50'000), 50'000);  // ties machine time 0 to wall 50 ms
    EXPECT_EQ(pacer.resume_at_us(10'000, 60'000), 60'000);
    EXPECT_EQ(pacer.resume_at_us(10'000, 70'000), 70'000);
}

TEST(Pacer, AMachineAheadWaitsUntilItIsAQuantumBehind) {
    Pacer pacer(quantum_us, max_lag_us);
    pacer.resume_at_us(0, 50'000);
    EXPECT_EQ(pacer.resume_at_us(10'001, 60'000), 60'001 + quantum_us);
    EXPECT_EQ(pacer.resume_at_us(12'000, 60'000), 62'000 + quantum_us);
    // Woken early (a key): still ahead, the same moment to go on.
    EXPECT_EQ(pacer.resume_at_us(12'000, 61'000), 62'000 + quantum_us);
}

// A host loop: each service call costs `call_wall_us` of real work and the machine spends
// `machine_per_call_us`; a sleep overshoots by `oversleep_us`, as real sleeps do.
struct Simulation {
    Microseconds machine_per_call_us;
    Microseconds call_wall_us = 20;
    Microseconds oversleep_us = 700;

    Microseconds wall_us = 0;
    Microseconds machine_us = 0;
    long calls = 0;
    long sleeps = 0;
    bool ever_ahead = false;

    void run_until(Pacer& pacer, Microseconds end_wall_us) {
        while (wall_us < end_wall_us) {
            const Microseconds resume_us = pacer.resume_at_us(machine_us, wall_us);
            if (resume_us > wall_us) {
                wall_us = resume_us + oversleep_us;
                ++sleeps;
                continue;
            }
            machine_us += machine_per_call_us;
            wall_us += call_wall_us;
            ++calls;
        }
    }
};

TEST(Pacer, MachineTimeKeepsTheWallClocksRateWithFewWakeUps) {
    const struct {
        Microseconds pass_us;
        double passes_per_second;
    } cases[] = {{400, 2500.0}, {7'900, 1e6 / 7'900}};
    for (const auto& c : cases) {
        Pacer pacer(quantum_us, max_lag_us);
        Simulation sim{c.pass_us};
        const Microseconds run_us = 20 * microseconds_per_second;
        sim.run_until(pacer, run_us);
        const double seconds = static_cast<double>(run_us) / microseconds_per_second;
        EXPECT_NEAR(sim.calls / seconds, c.passes_per_second, c.passes_per_second * 0.01)
            << c.pass_us;
        EXPECT_LE(sim.sleeps / seconds, 1e6 / quantum_us) << c.pass_us;
        // Behind the wall by at most a quantum, an oversleep and one step.
        EXPECT_LE(sim.wall_us - sim.machine_us, quantum_us + sim.oversleep_us + c.pass_us + 100);
    }
}

TEST(Pacer, MachineTimeIsNeverAheadOfTheWallWhenItGoesOn) {
    Pacer pacer(quantum_us, max_lag_us);
    Microseconds wall_us = 0;
    Microseconds machine_us = 0;
    for (int call = 0; call < 100'000; ++call) {
        const Microseconds resume_us = pacer.resume_at_us(machine_us, wall_us);
        if (resume_us > wall_us) {
            wall_us = resume_us;
            continue;
        }
        ASSERT_LE(machine_us, wall_us) << call;  // machine time 0 was tied to wall 0
        machine_us += (call % 7 == 0) ? 7'500 : 400;
        wall_us += 5;
    }
}

TEST(Pacer, AfterAStallTheMachineCatchesUpAtMostTheMaximumLag) {
    Pacer pacer(quantum_us, max_lag_us);
    Simulation sim{400};
    sim.run_until(pacer, microseconds_per_second);
    sim.wall_us += 5 * microseconds_per_second;  // the machine was suspended
    const Microseconds machine_before_us = sim.machine_us;
    const long sleeps_before = sim.sleeps;
    while (sim.sleeps == sleeps_before) sim.run_until(pacer, sim.wall_us + 1);
    const Microseconds caught_up_us = sim.machine_us - machine_before_us;
    EXPECT_GE(caught_up_us, max_lag_us);
    // Plus the little wall time the catching up itself takes.
    EXPECT_LE(caught_up_us, max_lag_us * 11 / 10);
}

TEST(Pacer, AfterAHoldTheMachineGoesOnAtTheWallClocksRateWithoutCatchingUp) {
    Pacer pacer(quantum_us, max_lag_us);
    Simulation sim{400};
    sim.run_until(pacer, microseconds_per_second);
    const Microseconds held_us = 5 * microseconds_per_second;
    sim.wall_us += held_us;
    pacer.held_for(held_us);
    const Microseconds machine_before_us = sim.machine_us;
    const Microseconds wall_before_us = sim.wall_us;
    const long sleeps_before = sim.sleeps;
    while (sim.sleeps == sleeps_before) sim.run_until(pacer, sim.wall_us + 1);
    // Running on at once only for as long as it was behind before the hold, plus the little
    // wall time that running takes.
    EXPECT_LE(sim.machine_us - machine_before_us, (quantum_us + sim.oversleep_us + 400) * 11 / 10);
    sim.run_until(pacer, wall_before_us + microseconds_per_second);
    EXPECT_NEAR(static_cast<double>(sim.machine_us - machine_before_us), microseconds_per_second,
                quantum_us + sim.oversleep_us + 400);
}

// The clock is read at the first call; then, while the machine is behind where the clock
// stood, only once machine time gets there or after so many calls that spend none.
TEST(ClockReads, ReadAgainOnceTheMachineReachesTheClockOrAfterSoManyCalls) {
    ClockReads reads;
    EXPECT_TRUE(reads.due(0));
    reads.reached(1'000);
    int calls = 1;
    while (!reads.due(500)) ++calls;
    EXPECT_EQ(calls, ClockReads::calls_between_reads);
    EXPECT_FALSE(reads.due(999));
    EXPECT_TRUE(reads.due(1'000));
    EXPECT_TRUE(reads.due(1'000));
}

}  // namespace
}  // namespace platform
