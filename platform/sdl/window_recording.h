#pragma once
// F12 in the window: the screen recorded as an animated GIF named after the local time,
// trelunax-YYYYMMDD-HHMMSS.gif, where screenshots go; F12 again, or the end of the program,
// finishes it. What to tell the user comes back as a note: a line for the terminal and the
// window's title.
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/machine_time.h"
#include "platform/record/gif_recording.h"
#include "platform/vga/vga_adapter.h"

namespace platform::sdl {

struct UserNote {
    std::string line;
    bool failure;  // the line goes to standard error
    std::string title;
};

class WindowRecording {
  public:
    bool running() const { return recording_ != nullptr; }
    // Starts a recording, or finishes the one running.
    UserNote toggle(VgaAdapter& adapter, Microseconds now_us, const std::filesystem::path& folder,
                    const std::tm& local_time);
    // Every service call passes here; a note only when the recording failed and stopped.
    std::optional<UserNote> observe(VgaAdapter& adapter, Microseconds now_us) {
        if (!recording_) return std::nullopt;
        try {
            recording_->observe(adapter, now_us);
            return std::nullopt;
        } catch (const record::RecordingError& error) {
            return failed(error);
        }
    }
    // Nothing when none is running.
    std::optional<UserNote> finish(VgaAdapter& adapter, Microseconds now_us);
    // The window's title while nothing else is shown in it.
    std::string plain_title() const;

  private:
    UserNote failed(const record::RecordingError& error);

    std::unique_ptr<record::GifRecording> recording_;
    std::filesystem::path folder_;
};

}  // namespace platform::sdl
