#pragma once
// Every run of the window kept as a tape as it goes, in the user's state folder, so that a
// run the window lost (closed by mistake, killed, the session or the power gone) can be gone
// on with: `trelunax --resume` replays the last one not ended to its end and hands over.
//
// A kept run is a tape written a line at a time and never rewritten: its heading, each key
// and hold once it can no longer move (what comes while a key wait is passed in one go is
// put at the wait's end), and each second of machine time a hold of no time, which marks the
// time reached and plays as nothing, so that a run cut short replays up to its last second;
// the lines are flushed at once and written through to the disk every few seconds. The end
// the window sees writes the `stop`; a run that ended as the program ends (through the help
// screen) is marked ended by its name, run-YYYYMMDD-HHMMSS.ended.tape, and so is a run gone
// on with in another.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/machine_time.h"
#include "platform/system/folders.h"
#include "platform/tape/run_tape.h"

namespace platform::window {

// The folder keeps at most this many runs, and no more bytes than this (the longest run kept
// is about 25 MB): the oldest go first, never the run under way.
inline constexpr std::size_t most_kept_runs = 10;
inline constexpr std::uintmax_t most_kept_runs_bytes = 64 * 1024 * 1024;
inline constexpr Microseconds kept_run_mark_us = microseconds_per_second;
inline constexpr Microseconds kept_run_write_through_us = 5 * microseconds_per_second;

// The user's state folder's trelunax folder.
std::filesystem::path kept_runs_folder(const system::EnvironmentLookup& environment);

// The run last written in the folder that has not ended, if any.
std::optional<std::filesystem::path> last_run_not_ended(const std::filesystem::path& folder);

// How a run ended: as the program ends, or otherwise (the window closed, the session ended):
// only the first is done with.
enum class RunEnd { program_ended, window_closed };

class KeptRun {
  public:
    // A new file in the folder (made if it is not there), named by the local time it began:
    // run-YYYYMMDD-HHMMSS.tape, -2, -3... when taken; nothing with the reason when it cannot
    // be made. The folder's oldest runs beyond its bounds are removed.
    static std::optional<KeptRun> start(const std::filesystem::path& folder,
                                        const std::tm& local_time, std::int32_t clock_cs,
                                        std::string& failure_reason);
    // The run at this machine time: the lines that can no longer change written, and a mark
    // of the time when a second of it has passed since the last line. False once a write
    // failed (the run is kept no further).
    bool keep_up(const tape::RunTape& run, Microseconds now_us);
    // The run ended at this machine time: its every line and its stop, and whether it is done
    // with.
    bool finish(const tape::RunTape& run, Microseconds now_us, RunEnd end);
    const std::filesystem::path& file() const { return file_; }

  private:
    struct Closer {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };
    KeptRun(std::FILE* stream, std::filesystem::path file)
        : stream_(stream), file_(std::move(file)) {}
    bool write(const std::string& text, Microseconds now_us);
    std::string lines_before(const tape::RunTape& run, Microseconds before_us);

    std::unique_ptr<std::FILE, Closer> stream_;
    std::filesystem::path file_;
    std::size_t written_ = 0;  // of the run's events
    Microseconds last_line_us_ = 0;
    Microseconds last_write_through_us_ = 0;
    bool failed_ = false;
};

// The run in this file is done with (it was gone on with in another): false when it could not
// be marked so.
bool mark_ended(const std::filesystem::path& file);

}  // namespace platform::window
