#pragma once
// The whole program on a test host in a working folder of its own, with the patterned font
// unless a test leaves it out: keys put into the buffer right after chosen growth steps,
// actions at the first service call where a condition holds, and what each growth step left.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/failure.h"
#include "platform/keyboard/key_string.h"
#include "platform/machine_time.h"
#include "tests/support/font_fixture.h"
#include "tests/support/test_host.h"

namespace testing_support {

class ProgramRun {
  public:
    void key_after_pass(std::int64_t pass, const platform::KeyString& key);
    // Esc read at the end of this pass, then a key for the help screen's wait.
    void end_after_pass(std::int64_t pass);
    // Does the action once, at the first service call where the condition holds.
    void once_when(std::function<bool()> condition, std::function<void()> action);

    // Runs the program from noon to its end, or to the host's stop at this machine time, and
    // returns its status.
    int run(platform::Microseconds stop_at_us = 60 * platform::microseconds_per_second);

    TempFolder folder;
    TestHost host;
    bool font_file = true;

    // The delay count and machine time seen right after each growth step, from pass 1 on.
    std::vector<std::int16_t> delay_after_pass;
    std::vector<platform::Microseconds> time_after_pass;
    // The machine time at the help screen's first service call.
    std::optional<platform::Microseconds> help_began_us;

  private:
    struct Pending {
        std::function<bool()> condition;
        std::function<void()> action;
        bool done = false;
    };
    void on_service_call();

    std::multimap<std::int64_t, platform::KeyString> keys_after_pass_;
    std::vector<Pending> pending_;
    std::int64_t passes_seen_ = 0;
};

std::function<void()> raise_failure(platform::FailureNumber number);
std::function<void()> put_key(const platform::KeyString& key);

// The help screen's wait has begun: the prompt stands printed at the start of row 24.
bool in_help_wait();
// The fatal report's wait has begun: its line asking for a key stands printed in row 2.
bool in_fatal_report_wait(const TestHost& host);

}  // namespace testing_support
