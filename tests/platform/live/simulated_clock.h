#pragma once
// A wall clock for the live core's tests: it moves only by what a test lets it, each look's
// cost, the wall time a service call takes and each sleep, so that the core's schedule can be
// followed to the microsecond. Events (a user's keys) come at moments of it, and wake a sleep.
// A loaded computer is one whose looks cost time and whose sleeps end late: the test says by
// how much.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include "platform/machine_time.h"

namespace testing_support {

class SimulatedClock {
  public:
    // What a look costs, and when a sleep asked to end at wake_us does end: on time unless the
    // test says otherwise.
    std::function<platform::Microseconds()> look_cost_us = [] { return 0; };
    std::function<platform::Microseconds(platform::Microseconds wake_us)> woken_at_us =
        [](platform::Microseconds wake_us) { return wake_us; };

    platform::Microseconds now_us() const { return now_us_; }
    platform::Microseconds look() {
        now_us_ += look_cost_us();
        return now_us_;
    }
    // Time spent running, as a slow computer's service calls spend it.
    void spend(platform::Microseconds us) { now_us_ += us; }

    // The event happens at the first sleep that reaches this moment, or at its end.
    void at(platform::Microseconds at_us, std::function<void()> event) {
        events_.emplace(at_us, std::move(event));
    }

    // Sleeps until wake_us (nothing: until the next event), or until an event that comes
    // sooner, and does the events due then; a wake_us already passed only lets the system
    // run. A sleep that nothing would ever end is a fault of the core under test.
    void sleep(std::optional<platform::Microseconds> wake_us) {
        std::optional<platform::Microseconds> until_us;
        if (wake_us) until_us = std::max(now_us_, woken_at_us(*wake_us));
        if (!events_.empty() && (!until_us || events_.begin()->first < *until_us))
            until_us = std::max(now_us_, events_.begin()->first);
        if (!until_us) throw std::logic_error("a sleep that no event or moment ends");
        now_us_ = *until_us;
        while (!events_.empty() && events_.begin()->first <= now_us_) {
            const auto event = events_.begin()->second;
            events_.erase(events_.begin());
            event();
        }
    }

  private:
    platform::Microseconds now_us_ = 0;
    std::multimap<platform::Microseconds, std::function<void()>> events_;
};

}  // namespace testing_support
