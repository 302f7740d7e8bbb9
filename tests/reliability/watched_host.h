#pragma once
// The headless host with a ProgramWatch at every service call, a hook for the test's own
// work there, a guard against a run that stops making progress, and a record of how the
// run ended: status, activity and the picture on the screen at that moment.
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "state/program_state.h"
#include "tests/reliability/program_watch.h"

namespace reliability {

// Status of a run that made this many service calls without machine time passing.
inline constexpr int hung_status = 125;
inline constexpr long most_calls_at_one_moment = 1'000'000;

struct RunEnd {
    int status;
    state::Activity activity;
    platform::VideoMode mode;
    bool failure_was_routed;
    std::vector<std::uint8_t> picture_rgb;  // the screen as the program ended
};

class WatchedHost : public platform::headless::HeadlessHost {
  public:
    // Runs in working_folder, where the program looks for its font.
    WatchedHost(platform::headless::Script script, std::ostream& events, ProgramWatch& watch,
                std::filesystem::path working_folder);

    void service_call() override;
    void fatal_report(std::string_view message) override;
    void end(int status) override;

    // Runs after the watch at every service call, before the script's triggers.
    std::function<void()> on_service_call;

    const std::optional<RunEnd>& run_end() const { return run_end_; }
    const std::vector<std::string>& fatal_messages() const { return fatal_messages_; }
    bool hung() const { return hung_; }
    const std::filesystem::path& working_folder() const { return working_folder_; }

  private:
    ProgramWatch& watch_;
    std::filesystem::path working_folder_;
    platform::Microseconds last_call_us_ = -1;
    long calls_at_this_moment_ = 0;
    bool hung_ = false;
    std::optional<RunEnd> run_end_;
    std::vector<std::string> fatal_messages_;
};

// Runs the whole program on the host from the script's clock, then gives the watch its
// last look; returns the exit status.
int run_watched(WatchedHost& host, ProgramWatch& watch, std::int32_t clock_cs);

// The help and exit screen as a run shows it when it ends, for comparing other ends with.
std::vector<std::uint8_t> help_page_picture(const std::filesystem::path& working_folder);

// That page, made once for the process in a folder of its own with the patterned font.
const std::vector<std::uint8_t>& reference_help_page();

// What is wrong with how a run went: it hung, a fatal report was made, or it ended other
// than with status 0 on the help and exit screen (the page exactly as help_page shows it).
// A run stopped by the script's stop time has no end to judge.
std::vector<std::string> end_problems(const WatchedHost& host, int status,
                                      const std::vector<std::uint8_t>& help_page);

}  // namespace reliability
