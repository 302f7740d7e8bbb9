/*
 * Saves the screen as a PNG in a given folder. save_screenshot has picture_rgb build the whole
 * image in memory, writes it once through WholeFile, and only then looks for a free name, so a
 * taken name costs another take_name and not another encoding. Nothing is kept between calls, and
 * a failure comes back as a reason in the result.
 */
#include "platform/sdl/screenshot.h"

#include <cstdio>
#include <vector>

#include "platform/files/whole_file.h"
#include "platform/image/frame_pixels.h"
#include "platform/image/png_file.h"
#include "platform/sdl/picture_scaler.h"

namespace platform::sdl {
namespace {

constexpr int rgb_bytes = 3;

std::vector<std::uint8_t> picture_rgb(const VgaAdapter& adapter) {
    std::vector<std::uint8_t> rgb(std::size_t{screenshot_width} * screenshot_height * rgb_bytes);
    const int height = adapter.height();
    // The buffer starts zeroed, so an adapter without lines gives a full-size black picture.
    if (height == 0) return rgb;
    const auto colours = argb_palette(adapter.palette());
    std::vector<std::uint32_t> picture(std::size_t{screen_width} * height);
    for (int line = 0; line < height; ++line)
        convert_line_argb(adapter, line, colours, &picture[std::size_t{screen_width} * line]);
    PictureScaler scaler;
    // The target size is fixed, so pictures of 200 and of 400 lines both fill all 960 rows.
    scaler.configure(screen_width, height, screenshot_width, screenshot_height);
    std::vector<std::uint32_t> scaled(std::size_t{screenshot_width} * screenshot_height);
    scaler.draw(picture.data(), {0, 0, screenshot_width, screenshot_height}, scaled.data(),
                screenshot_width);
    auto out = rgb.begin();
    for (const std::uint32_t pixel : scaled) {
        *out++ = static_cast<std::uint8_t>(pixel >> 16);
        *out++ = static_cast<std::uint8_t>(pixel >> 8);
        *out++ = static_cast<std::uint8_t>(pixel);
    }
    return rgb;
}

}  // namespace

std::string timestamped_name(const std::tm& local_time, int attempt, const char* extension) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local_time);
    char name[64];
    // The first try has no suffix; attempt 2 puts "-2" before the extension.
    if (attempt > 0) {
        std::snprintf(name, sizeof name, "trelunax-%s-%d.%s", stamp, attempt, extension);
    } else {
        std::snprintf(name, sizeof name, "trelunax-%s.%s", stamp, extension);
    }
    return name;
}

// Written once, then given the first free name.
SavedScreenshot save_screenshot(const VgaAdapter& adapter, const std::filesystem::path& folder,
                                const std::tm& local_time) {
    const std::vector<std::uint8_t> rgb = picture_rgb(adapter);
    WholeFile picture(folder);
    WriteResult result = picture.write([&](std::FILE* out) {
        return write_png_rgb(out, screenshot_width, screenshot_height, rgb);
    });
    for (int attempt = 0; attempt < max_name_attempts; ++attempt) {
        // Checked at the top so that a failed write ends the search before a name is tried, and a
        // failed take_name ends it on the next pass.
        if (result.outcome == WriteOutcome::failed) return {std::nullopt, result.reason};
        const std::filesystem::path file = folder / timestamped_name(local_time, attempt, "png");
        result = picture.take_name(file, Overwrite::never);
        if (result.outcome == WriteOutcome::written) return {file, {}};
    }
    return {std::nullopt, "every name for this second is taken"};
}

}  // namespace platform::sdl
