/*
 * Keeps each run as a tape file that grows while the run goes on, and finds, marks and clears away
 * earlier ones. KeptRun::start opens the file, writes its heading and trims the folder; keep_up
 * then appends what has become final, and finish writes the rest with the stop line and closes the
 * file. A run's state is in its file name alone: mark_ended renames it, and last_run_not_ended
 * looks for a name without that mark. Once a write fails, failed_ stays set and the later calls do
 * nothing.
 */
#include "platform/window/kept_runs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/system/files.h"
#include "platform/tape/script_words.h"

namespace platform::window {
namespace {

constexpr std::string_view run_prefix = "run-";
constexpr std::string_view run_ending = ".tape";
// Ends in run_ending as well, so kept_files lists ended runs too and they count towards the
// folder's bounds.
constexpr std::string_view ended_ending = ".ended.tape";
constexpr int most_name_attempts = 100;

struct KeptFile {
    std::filesystem::path path;
    std::filesystem::file_time_type written;
    std::uintmax_t bytes;
};

bool ended(const std::filesystem::path& file) {
    return file.filename().string().ends_with(ended_ending);
}

// The runs in the folder, the last written first.
std::vector<KeptFile> kept_files(const std::filesystem::path& folder) {
    std::vector<KeptFile> files;
    std::error_code error;
    // With an error code given, a folder that is missing or cannot be opened yields no entries
    // instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code entry_error;
        if (!name.starts_with(run_prefix) || !name.ends_with(run_ending) ||
            !entry.is_regular_file(entry_error))
            continue;
        files.push_back(
            {entry.path(), entry.last_write_time(entry_error), entry.file_size(entry_error)});
    }
    // Names decide between equal times, so that the order does not depend on how the folder is
    // listed.
    std::sort(files.begin(), files.end(), [](const KeptFile& a, const KeptFile& b) {
        return a.written != b.written ? a.written > b.written : a.path > b.path;
    });
    return files;
}

// The run under way stays, and counts.
void remove_oldest(const std::filesystem::path& folder, const std::filesystem::path& keep) {
    std::error_code error;
    // The run under way is counted before the others, which leaves room for nine more under the
    // bound of ten.
    std::uintmax_t bytes = std::filesystem::file_size(keep, error);
    std::size_t count = 1;
    bool full = false;  // from the first run that does not fit, older ones go too
    for (const KeptFile& file : kept_files(folder)) {
        if (file.path == keep) continue;
        // With a new run of a few bytes and older ones of 25, 25, 20 and 1 MB, the third would
        // make 70 MB and is removed; the 1 MB run goes too, though it would fit, so that what
        // stays is an unbroken stretch of the newest.
        full = full || count >= most_kept_runs || bytes + file.bytes > most_kept_runs_bytes;
        if (full) {
            std::filesystem::remove(file.path, error);
            continue;
        }
        ++count;
        bytes += file.bytes;
    }
}

std::string run_name(const std::tm& local_time, int attempt) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local_time);
    std::string name = std::string(run_prefix) + stamp;
    // The first attempt has no number and the second gets -2, so the hundredth and last gets -100.
    if (attempt > 0) name += "-" + std::to_string(attempt + 1);
    return name + std::string(run_ending);
}

}  // namespace

std::filesystem::path kept_runs_folder(const system::EnvironmentLookup& environment) {
    return system::state_folder(environment) / "trelunax";
}

// A run just started is itself the newest not ended, so this has to be asked before KeptRun::start
// to find the one before it.
std::optional<std::filesystem::path> last_run_not_ended(const std::filesystem::path& folder) {
    for (const KeptFile& file : kept_files(folder))
        if (!ended(file.path)) return file.path;
    return std::nullopt;
}

// The name must end in .tape, as that many characters are cut off before the new ending goes on:
// run-X.tape becomes run-X.ended.tape. A run already marked counts as a success.
bool mark_ended(const std::filesystem::path& file) {
    if (ended(file)) return true;
    std::string name = file.filename().string();
    name.resize(name.size() - run_ending.size());
    return system::rename_if_free(file, file.parent_path() / (name + std::string(ended_ending))) ==
           0;
}

std::optional<KeptRun> KeptRun::start(const std::filesystem::path& folder,
                                      const std::tm& local_time, std::int32_t clock_cs,
                                      std::string& failure_reason) {
    // The runs are the user's alone: a folder made here is too.
    std::error_code error;
    // True only when the folder was made just now, so the permissions of one that was there are
    // left alone.
    if (std::filesystem::create_directories(folder, error))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    if (error) {
        failure_reason = error.message();
        return std::nullopt;
    }
    // Starts as EEXIST to let the loop in; it goes on only while names are taken, and any other
    // error ends it at once.
    int open_error = EEXIST;
    for (int attempt = 0; attempt < most_name_attempts && open_error == EEXIST; ++attempt) {
        const std::filesystem::path file = folder / run_name(local_time, attempt);
        std::FILE* stream =
            system::open_for_appending(file, system::Appending::new_file, open_error);
        if (stream == nullptr) continue;
        KeptRun run(stream, file);
        if (!run.write(tape::tape_heading(clock_cs), 0)) {
            failure_reason = std::strerror(errno);
            return std::nullopt;
        }
        // Only once the heading is written, so that a run that could not be started costs no older
        // one its place.
        remove_oldest(folder, file);
        return run;
    }
    failure_reason =
        open_error == EEXIST ? "every name for this second is taken" : std::strerror(open_error);
    return std::nullopt;
}

// Each line as it came, in order of time; those at this moment or later may yet move.
std::string KeptRun::lines_before(const tape::RunTape& run, Microseconds before_us) {
    const std::vector<tape::TapeEvent>& events = run.events();
    std::string text;
    // written_ carries on from the last call, so each event is written once. Events have to be in
    // order of time, as the first one not before before_us ends the loop.
    for (; written_ < events.size() && events[written_].at_us < before_us; ++written_) {
        tape::append_tape_line(text, events[written_]);
        last_line_us_ = events[written_].at_us;
    }
    return text;
}

bool KeptRun::keep_up(const tape::RunTape& run, Microseconds now_us) {
    if (failed_) return false;
    std::string text = lines_before(run, now_us);
    // A run grown too long to keep would go on without its later keys: it is done with.
    if (!run.whole()) {
        write(text + "# The run grew too long to keep; it is kept no further.\n", now_us);
        // Closed before mark_ended renames the file, as Windows may refuse to rename an open one.
        stream_.reset();
        failed_ = true;
        mark_ended(file_);
        return false;
    }
    // With the last line at 1.9 s, a call at 3 s adds a mark at 3 s. The events added above are
    // all earlier than now_us, so the lines stay in order.
    if (now_us - last_line_us_ >= kept_run_mark_us) {
        tape::append_tape_line(text, {now_us, tape::EventKind::hold, {}, 0});
        last_line_us_ = now_us;
    }
    return text.empty() || write(text, now_us);
}

bool KeptRun::finish(const tape::RunTape& run, Microseconds now_us, RunEnd end) {
    if (failed_) return false;
    std::string text = lines_before(run, std::numeric_limits<Microseconds>::max());
    // The stop is later than now and not before the last line: at 5,000,000 us it is 5,000,001,
    // but with a last line at 5,200,000 it is 5,200,000.
    text += "stop " + tape::seconds_text(std::max(now_us + 1, last_line_us_)) + "\n";
    last_write_through_us_ = -kept_run_write_through_us;  // now, whenever the last was
    const bool written = write(text, now_us);
    stream_.reset();
    return written && (end != RunEnd::program_ended || mark_ended(file_));
}

// Flushed at once; through to the disk every few seconds of the run, as it costs a wait.
bool KeptRun::write(const std::string& text, Microseconds now_us) {
    // The stream is null after finish or a run grown too long, so nothing may be written after
    // those.
    std::FILE* stream = stream_.get();
    bool written =
        std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
    if (written && now_us - last_write_through_us_ >= kept_run_write_through_us) {
        written = system::write_through(stream);
        last_write_through_us_ = now_us;
    }
    failed_ = failed_ || !written;
    return written;
}

}  // namespace platform::window
