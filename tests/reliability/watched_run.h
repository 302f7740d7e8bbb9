#pragma once
// One whole run of the program under a ProgramWatch, in a folder of its own, for the
// reliability tests: set the script, the font and a hook, run, then look at what happened.
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "tests/reliability/watched_host.h"
#include "tests/support/font_fixture.h"

namespace reliability {

class WatchedRun {
  public:
    WatchedRun();

    // Keys put into the buffer by the script: at a moment, or after a growth step.
    void key_at(double seconds, const platform::KeyString& key);
    void key_after_pass(std::int64_t pass, const platform::KeyString& key);
    // Writes the font file, runs the program and gives the watch its last look.
    int run();

    testing_support::TempFolder folder;
    platform::headless::Script script;
    std::vector<std::uint8_t> font = testing_support::patterned_font();
    // What the font table must hold once loaded; the font file itself unless set.
    std::optional<std::vector<std::uint8_t>> expected_table;
    bool write_font = true;
    long check_interval = 1;
    std::function<void()> on_service_call;

    ProgramWatch& watch() { return *watch_; }
    WatchedHost& host() { return *host_; }
    std::string events() const { return events_.str(); }
    // Problems of the watch and of the end, together.
    std::vector<std::string> problems(const std::vector<std::uint8_t>& help_page) const;

  private:
    std::ostringstream events_;
    std::unique_ptr<ProgramWatch> watch_;
    std::unique_ptr<WatchedHost> host_;
    int status_ = -1;
};

}  // namespace reliability
