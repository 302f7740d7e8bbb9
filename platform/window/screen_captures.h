#pragma once
// What the window saves of the screen, in the folder where the user keeps pictures, under
// names made of the local time: PrintScreen's screenshot of the 4:3 picture as the window
// shows it, a PNG of fixed size never replacing a file (with Shift, one of the desktop's
// size), the screen as text beside them; and F12's recording, an animated GIF,
// trelunax-YYYYMMDD-HHMMSS.gif, that F12 again, or the end of the program, finishes.
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/image/frame_pixels.h"
#include "platform/machine_time.h"
#include "platform/record/gif_recording.h"
#include "platform/vga/vga_adapter.h"
#include "platform/window/user_messages.h"

namespace platform::window {

inline constexpr int screenshot_width = saved_picture_width;
inline constexpr int screenshot_height = saved_picture_height;

// Enough for a file every second of the same second's name, and a bound on the search.
inline constexpr int max_name_attempts = 1000;

// trelunax-YYYYMMDD-HHMMSS.EXTENSION; a later attempt adds -1, -2, ... before the extension.
std::string timestamped_name(const std::tm& local_time, int attempt, const char* extension);

struct SavedScreenshot {
    std::optional<std::filesystem::path> file;  // nothing when none could be written
    std::string failure_reason;
};

SavedScreenshot save_screenshot(const VgaAdapter& adapter, const std::filesystem::path& folder,
                                const std::tm& local_time);
// Any picture (the wallpaper-sized one), and the screen as text (.txt), named alike.
SavedScreenshot save_picture(const RgbPicture& picture, const std::filesystem::path& folder,
                             const std::tm& local_time);
SavedScreenshot save_text(const std::string& text, const std::filesystem::path& folder,
                          const std::tm& local_time);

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
    // Key reads passed in one go (GifRecording::observe_wait); a note as for observe.
    std::optional<UserNote> observe_wait(VgaAdapter& adapter, Microseconds from_us,
                                         Microseconds until_us) {
        if (!recording_) return std::nullopt;
        try {
            recording_->observe_wait(adapter, from_us, until_us);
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

}  // namespace platform::window
