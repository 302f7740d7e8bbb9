#pragma once
// The whole program on a test host in a fresh working folder, with a hook at every service
// call through which a test feeds keys, raises failures or looks at the screen.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/machine.h"
#include "tests/support/font_fixture.h"
#include "tests/support/test_host.h"

namespace testing_support {

class ProgramOnTestHost {
  public:
    void put_font_file();
    // Runs the program to its end (or the test host's stop time) and returns its status.
    int run();

    // Does the action once, at the first service call where the condition holds.
    void once_when(std::function<bool()> condition, std::function<void()> action);

    TempFolder folder;
    TestHost host;
    // The machine time at the help screen's first service call.
    std::optional<platform::Microseconds> help_began_us;

  private:
    struct Pending {
        std::function<bool()> condition;
        std::function<void()> action;
        bool done = false;
    };
    void on_service_call();
    std::vector<Pending> pending_;
};

std::function<void()> raise_failure(platform::FailureNumber number);
std::function<void()> put_key(const platform::KeyString& key);

// The help screen's wait has begun: the prompt stands printed at the start of row 24.
bool in_help_wait();
// The fatal report's wait has begun: its line asking for a key stands printed in row 2.
bool in_fatal_report_wait(const TestHost& host);

}  // namespace testing_support
