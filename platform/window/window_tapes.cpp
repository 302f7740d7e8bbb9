/*
 * Saves recordings of a run as tape files, one under a name given in advance and one started and
 * saved on request, and reports each outcome as a note. Both go through kept_text, which yields
 * the text or a reason, and tape_contents, which hands that text to the file writer. Each pending
 * save is forgotten before it is attempted, so a failure is reported once and not tried again.
 */
#include "platform/window/window_tapes.h"

#include <optional>
#include <string>

#include "platform/files/whole_file.h"
#include "platform/window/user_messages.h"

namespace platform::window {
namespace {

constexpr const char* run_too_long = "the run is too long to keep: more than a million keys";
constexpr const char* not_read_back =
    "the tape written does not read back as the run, a fault of TRELUNAX";

// The run until end_us as a tape's text, read back before it is saved; or why there is none.
struct KeptText {
    std::string text;
    const char* problem = nullptr;
};

KeptText kept_text(const tape::RunTape& run, Microseconds end_us) {
    if (!run.whole()) return {{}, run_too_long};
    std::optional<std::string> text = tape::tape_text_read_back(run.until(end_us));
    if (!text) return {{}, not_read_back};
    return {std::move(*text)};
}

// The writer keeps only a reference, so the text must outlive its calls; both callers hold it in a
// local meanwhile. A short write returns false.
ContentsWriter tape_contents(const std::string& text) {
    return [&text](std::FILE* out) {
        return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    };
}

}  // namespace

UserNote WindowTapes::toggle(const tape::RunTape& run, Microseconds now_us,
                             const std::filesystem::path& folder, const std::tm& local_time) {
    // The second press saves with the folder and time kept from the first; the ones passed along
    // with it are ignored.
    if (named_) return save_named(run, now_us);
    named_ = Named{folder, local_time};
    return {tape_started_line(), false, title_tape()};
}

std::vector<UserNote> WindowTapes::finish(const tape::RunTape& run, Microseconds end_us) {
    std::vector<UserNote> notes;
    if (named_) notes.push_back(save_named(run, end_us));
    if (whole_run_file_) {
        const std::filesystem::path file = *whole_run_file_;
        whole_run_file_.reset();
        const KeptText kept = kept_text(run, end_us);
        if (kept.problem) {
            notes.push_back({tape_failed_line(file, kept.problem), true, title_tape_not_kept()});
        } else {
            // This name may replace an existing file; the timestamped names in save_named never
            // do.
            const WriteResult result =
                write_whole_file(file, Overwrite::allowed, tape_contents(kept.text));
            if (result.outcome == WriteOutcome::written)
                notes.push_back({tape_saved_line(file), false, title_saved(file)});
            else
                notes.push_back(
                    {tape_failed_line(file, result.reason), true, title_tape_not_kept()});
        }
    }
    return notes;
}

// Written once, then given the first free name of the moment F9 started it.
UserNote WindowTapes::save_named(const tape::RunTape& run, Microseconds end_us) {
    // Copied before the reset, which destroys the original and lets the next toggle start a new
    // tape even if this save fails.
    const Named named = *named_;
    named_.reset();
    const KeptText kept = kept_text(run, end_us);
    if (kept.problem)
        return {tape_failed_line(named.folder, kept.problem), true, title_tape_not_kept()};
    WholeFile file(named.folder);
    WriteResult result = file.write(tape_contents(kept.text));
    // An outcome that is neither written nor failed means the name is taken, so the next attempt
    // number is tried; a failure ends the loop and keeps its own reason.
    for (int attempt = 0; attempt < max_name_attempts; ++attempt) {
        if (result.outcome == WriteOutcome::failed) break;
        const std::filesystem::path name =
            named.folder / timestamped_name(named.local_time, attempt, tape_extension);
        result = file.take_name(name, Overwrite::never);
        if (result.outcome == WriteOutcome::written)
            return {tape_saved_line(name), false, title_saved(name)};
    }
    if (result.outcome != WriteOutcome::failed)
        result.reason = "every name for this second is taken";
    return {tape_failed_line(named.folder, result.reason), true, title_tape_not_kept()};
}

}  // namespace platform::window
