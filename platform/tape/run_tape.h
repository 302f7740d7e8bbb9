#pragma once
// The run kept as it goes, for a tape of it at any moment: each key put into the keyboard
// buffer (taken or dropped alike, so that a replay drops the same) and each hold, at the
// machine time from which the program can see it.
#include <cstddef>
#include <cstdint>

#include "platform/tape/tape.h"

namespace platform::tape {

// A run longer than this is no longer kept: about 24 MB of memory at most.
inline constexpr std::size_t most_kept_events = 1'000'000;

class RunTape {
  public:
    explicit RunTape(std::int32_t clock_cs) { tape_.clock_cs = clock_cs; }

    void key(const KeyString& key, Microseconds at_us);
    void hold(Microseconds held_us, Microseconds at_us);
    // What came from here on came while the host passed a key wait in one go: it is the
    // read's after the wait, at this machine time.
    std::size_t mark() const { return tape_.events.size(); }
    void came_at(std::size_t mark, Microseconds read_us);

    std::int32_t clock_cs() const { return tape_.clock_cs; }
    // What came so far, in order of time but for the last ones: those that came while a key
    // wait is being passed are put at its end when it is (came_at).
    const std::vector<TapeEvent>& events() const { return tape_.events; }
    // Whether the whole run so far is kept: false once it grew too long.
    bool whole() const { return whole_; }
    // The run until this machine time, as a tape. It stops a microsecond later, so that a
    // replay has done all the run had done by then, every call at that time included (and
    // after the program's own end, ends as the run did).
    Tape until(Microseconds now_us) const;

  private:
    void add(const TapeEvent& event);

    Tape tape_;
    bool whole_ = true;
};

}  // namespace platform::tape
