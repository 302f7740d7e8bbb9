#pragma once
// The tapes the window keeps of its run: `--tape FILE`, the whole run saved as FILE at its
// end, and F9's, trelunax-YYYYMMDD-HHMMSS.tape where screenshots go, saved by F9 again or the
// end. A tape always holds the run from its start, for that is where a replay begins; F9 only
// says when to save it. The machine keeps the run as it goes (machine().tape).
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/tape/run_tape.h"
#include "platform/window/screen_captures.h"

namespace platform::window {

inline constexpr const char* tape_extension = "tape";

class WindowTapes {
  public:
    explicit WindowTapes(std::optional<std::filesystem::path> whole_run_file = std::nullopt)
        : whole_run_file_(std::move(whole_run_file)) {}

    bool keeping() const { return named_.has_value(); }
    // F9: starts a tape to be saved in this folder under a name of this local time, or saves
    // the one started, with the run until now.
    UserNote toggle(const tape::RunTape& run, Microseconds now_us,
                    const std::filesystem::path& folder, const std::tm& local_time);
    // The run has ended at this machine time: every tape still to save, saved, and what the
    // user is to be told.
    std::vector<UserNote> finish(const tape::RunTape& run, Microseconds end_us);

  private:
    struct Named {
        std::filesystem::path folder;
        std::tm local_time;
    };
    UserNote save_named(const tape::RunTape& run, Microseconds end_us);

    std::optional<std::filesystem::path> whole_run_file_;
    std::optional<Named> named_;
};

}  // namespace platform::window
