#pragma once
// Watches the cursor bar while editor mode runs: each phase, bar shown or bar hidden, must
// last at least 0.1 s by the clock and end soon after, across midnight too, unless the key
// read in it cut it short.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine_time.h"
#include "state/program_state.h"

namespace reliability {

inline constexpr std::int32_t shortest_phase_cs = 10;
inline constexpr platform::Microseconds longest_phase_us = 150'000;

class BlinkWatch {
  public:
    void on_service_call();
    // Tells the watch that keys went into the buffer after it looked at this service call,
    // so that it tells a key read from them.
    void keys_put();

    const std::vector<std::string>& problems() const { return problems_; }
    long phases_judged() const { return phases_judged_; }
    long midnight_phases_judged() const { return midnight_phases_judged_; }

  private:
    void start_phase(bool shown, state::CellPosition cell);
    void judge_phase();

    bool in_phase_ = false;
    bool shown_ = false;
    state::CellPosition cell_{0, 0};
    platform::Microseconds start_us_ = 0;
    std::size_t keys_waiting_ = 0;
    bool cut_ = false;
    bool cut_next_ = false;
    bool reported_long_ = false;
    long phases_judged_ = 0;
    long midnight_phases_judged_ = 0;
    std::vector<std::string> problems_;
};

// The clock service's reading at this machine time, in hundredths since midnight.
std::int32_t clock_cs_at(platform::Microseconds us);

}  // namespace reliability
