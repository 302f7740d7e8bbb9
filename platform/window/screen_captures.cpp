/*
 * Turns what the window shows into files that get the first free timestamped name, and runs the
 * GIF recording. A still goes through one path: the caller supplies a writer, the bytes are
 * written once, and only the naming is retried until a name is free. A screenshot is first
 * converted to packed RGB by way of the palette and PictureScaler. A recording lives in recording_
 * from toggle to finish or to the first error, and that pointer alone decides what toggle does and
 * which plain title is given.
 */
#include "platform/window/screen_captures.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files/whole_file.h"
#include "platform/image/frame_pixels.h"
#include "platform/image/png_file.h"
#include "platform/record/giflib_writer.h"
#include "platform/window/picture_scaler.h"
#include "platform/window/user_messages.h"

namespace platform::window {

namespace {

constexpr int rgb_bytes = 3;

// Screen lines become ARGB, are scaled to the fixed size, then lose their alpha byte. At height 0
// there is nothing to scale, so the zero-filled buffer goes back as a black picture of full size.
std::vector<std::uint8_t> picture_rgb(const VgaAdapter& adapter) {
    std::vector<std::uint8_t> rgb(std::size_t{screenshot_width} * screenshot_height * rgb_bytes);
    const int height = adapter.height();
    if (height == 0) return rgb;
    const auto colours = argb_palette(adapter.palette());
    std::vector<std::uint32_t> picture(std::size_t{screen_width} * height);
    for (int line = 0; line < height; ++line)
        convert_line_argb(adapter, line, colours, &picture[std::size_t{screen_width} * line]);
    PictureScaler scaler;
    scaler.configure(screen_width, height, screenshot_width, screenshot_height);
    std::vector<std::uint32_t> scaled(std::size_t{screenshot_width} * screenshot_height);
    scaler.draw(picture.data(), {0, 0, screenshot_width, screenshot_height}, scaled.data(),
                screenshot_width);
    auto out = rgb.begin();
    // Pixels are 0xAARRGGBB, so 0xFF123456 gives the bytes 12, 34, 56 in hexadecimal: red, green,
    // blue, as the PNG writer is handed them.
    for (const std::uint32_t pixel : scaled) {
        *out++ = static_cast<std::uint8_t>(pixel >> 16);
        *out++ = static_cast<std::uint8_t>(pixel >> 8);
        *out++ = static_cast<std::uint8_t>(pixel);
    }
    return rgb;
}

}  // namespace

// Attempt 0 has no suffix. At 09:05:07 on 2 January 2024, attempt 0 with "png" gives
// trelunax-20240102-090507.png and attempt 2 gives trelunax-20240102-090507-2.png.
std::string timestamped_name(const std::tm& local_time, int attempt, const char* extension) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local_time);
    char name[64];
    if (attempt > 0) {
        std::snprintf(name, sizeof name, "trelunax-%s-%d.%s", stamp, attempt, extension);
    } else {
        std::snprintf(name, sizeof name, "trelunax-%s.%s", stamp, extension);
    }
    return name;
}

namespace {

// Written once, then given the first free name.
SavedScreenshot save_as_first_free(const std::filesystem::path& folder, const std::tm& local_time,
                                   const char* extension,
                                   const std::function<bool(std::FILE*)>& write) {
    WholeFile file(folder / timestamped_name(local_time, 0, extension));
    WriteResult result = file.write(write);
    // The check at the top sees the write's result on the first pass and the previous naming's
    // result on later ones, so a real failure ends the search with its reason. An outcome neither
    // failed nor written moves on to the next suffix.
    for (int attempt = 0; attempt < max_name_attempts; ++attempt) {
        if (result.outcome == WriteOutcome::failed) return {std::nullopt, result.reason};
        const std::filesystem::path name =
            folder / timestamped_name(local_time, attempt, extension);
        result = file.take_name(name, Overwrite::never);
        if (result.outcome == WriteOutcome::written) return {name, {}};
    }
    return {std::nullopt, "every name for this second is taken"};
}

}  // namespace

SavedScreenshot save_screenshot(const VgaAdapter& adapter, const std::filesystem::path& folder,
                                const std::tm& local_time) {
    const std::vector<std::uint8_t> rgb = picture_rgb(adapter);
    return save_as_first_free(folder, local_time, "png", [&rgb](std::FILE* out) {
        return write_png_rgb(stream_sink(out), screenshot_width, screenshot_height, rgb);
    });
}

SavedScreenshot save_picture(const RgbPicture& picture, const std::filesystem::path& folder,
                             const std::tm& local_time) {
    return save_as_first_free(folder, local_time, "png", [&picture](std::FILE* out) {
        return write_png_rgb(stream_sink(out), picture.width, picture.height, picture.rgb);
    });
}

SavedScreenshot save_text(const std::string& text, const std::filesystem::path& folder,
                          const std::tm& local_time) {
    return save_as_first_free(folder, local_time, "txt", [&text](std::FILE* out) {
        return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    });
}

namespace {

constexpr const char* recording_extension = "gif";

}  // namespace

UserNote WindowRecording::toggle(VgaAdapter& adapter, Microseconds now_us,
                                 const std::filesystem::path& folder, const std::tm& local_time) {
    // finish returns a note on both its paths while a recording exists, so the dereference holds
    // here.
    if (recording_) return *finish(adapter, now_us);
    // Captures by value, so the callable does not depend on the caller's folder and time. An empty
    // path says that the attempts are used up.
    const auto names = [folder, local_time](int attempt) {
        if (attempt >= max_name_attempts) return std::filesystem::path();
        return folder / timestamped_name(local_time, attempt, recording_extension);
    };
    // This search only finds a name to show in the starting note; the output does its own naming
    // through names, and the saved note uses the path that finish gets back.
    std::filesystem::path first_free = names(0);
    for (int attempt = 1; std::filesystem::exists(first_free) && attempt < max_name_attempts;
         ++attempt)
        first_free = names(attempt);
    // Set before the try, since failed names this folder in its message.
    folder_ = folder;
    try {
        recording_ = std::make_unique<record::GifRecording>(
            record::giflib_writer(record::file_output(folder, names, Overwrite::never)), adapter,
            now_us);
    } catch (const record::RecordingError& error) {
        return failed(error);
    }
    return {recording_started_line(first_free), false, plain_title()};
}

std::optional<UserNote> WindowRecording::finish(VgaAdapter& adapter, Microseconds now_us) {
    if (!recording_) return std::nullopt;
    try {
        // The path is taken before the recording is destroyed. On success or error recording_ ends
        // up null, so the next toggle starts afresh.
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

}  // namespace platform::window
