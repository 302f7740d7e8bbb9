/*
 * Runs one GIF recording at a time and words what the user is told about it. recording_ is the
 * whole state: set while a recording runs, null otherwise. toggle makes it or hands over to
 * finish, and failed clears it after a RecordingError, so the next toggle starts a new one.
 */
#include "platform/sdl/window_recording.h"

#include "platform/sdl/screenshot.h"
#include "platform/sdl/user_messages.h"

namespace platform::sdl {
namespace {

constexpr const char* recording_extension = "gif";

}  // namespace

UserNote WindowRecording::toggle(VgaAdapter& adapter, Microseconds now_us,
                                 const std::filesystem::path& folder, const std::tm& local_time) {
    // finish returns nothing only without a recording, so there is a note to dereference here.
    if (recording_) return *finish(adapter, now_us);
    const auto names = [folder, local_time](int attempt) {
        if (attempt >= max_name_attempts) return std::filesystem::path();
        return folder / timestamped_name(local_time, attempt, recording_extension);
    };
    std::filesystem::path first_free = names(0);
    // Finds the name for the started note only; the recording gets names itself, and finish
    // reports the file it returns.
    for (int attempt = 1; std::filesystem::exists(first_free) && attempt < max_name_attempts;
         ++attempt)
        first_free = names(attempt);
    // Set before the try, because failed puts the folder in its message.
    folder_ = folder;
    try {
        recording_ = std::make_unique<record::GifRecording>(
            record::file_output(folder, names, Overwrite::never), adapter, now_us);
    } catch (const record::RecordingError& error) {
        return failed(error);
    }
    return {recording_started_line(first_free), false, plain_title()};
}

std::optional<UserNote> WindowRecording::finish(VgaAdapter& adapter, Microseconds now_us) {
    if (!recording_) return std::nullopt;
    try {
        const std::filesystem::path file = recording_->finish(adapter, now_us);
        recording_.reset();
        return UserNote{recording_saved_line(file), false, title_saved(file)};
    } catch (const record::RecordingError& error) {
        return failed(error);
    }
}

std::string WindowRecording::plain_title() const {
    return recording_ ? title_recording() : window_title;
}

UserNote WindowRecording::failed(const record::RecordingError& error) {
    recording_.reset();
    return {recording_failed_line(folder_, error.what()), true, title_not_recorded()};
}

}  // namespace platform::sdl
