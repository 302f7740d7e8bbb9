// trelunax-icon: the build's icon maker. Cuts the middle square of one of the program's own
// pictures and writes it as a square PNG of the size asked.
#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/image/png_file.h"
#include "tools/icon/icon_picture.h"

namespace {

constexpr int exit_written = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

// The end pointer must reach the end of the text, so "64px" is refused although 64 was read. A
// number too large for int comes back as an error and is refused too.
int parse_size_px(std::string_view text) {
    int size_px = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size_px);
    if (error != std::errc() || end != text.data() + text.size() || size_px <= 0)
        throw icon::IconFailure("the size must be a positive number of pixels, not " +
                                std::string(text));
    return size_px;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("Usage: trelunax-icon PICTURE.png SIZE ICON.png\n", stderr);
        return exit_usage;
    }
    // Reading, scaling and saving happen in order, and the size is parsed first, so a bad one is
    // refused before the picture is opened.
    try {
        const int size_px = parse_size_px(argv[2]);
        const auto icon =
            icon::scale_by_area(icon::centre_square(icon::read_png_rgb(argv[1])), size_px);
        const platform::WriteResult written = platform::save_png_rgb(
            argv[3], icon.width, icon.height, icon.rgb, platform::Overwrite::allowed);
        // Saving reports failure in its result rather than by IconFailure; throwing here sends it
        // through the same one-line message and exit status as the rest.
        if (written.outcome != platform::WriteOutcome::written)
            throw icon::IconFailure(std::string(argv[3]) + ": " + written.reason);
        return exit_written;
    } catch (const icon::IconFailure& failure) {
        std::fprintf(stderr, "trelunax-icon: %s\n", failure.what());
        return exit_failed;
    }
}
