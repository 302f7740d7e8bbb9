#pragma once
// Animated GIFs decoded with giflib and composed frame by frame onto their screen, as a
// viewer shows them, to judge recordings by what they show.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct GifFrame {
    int left, top, width, height;
    int delay_cs;
    bool transparent;               // it has a transparent colour
    bool own_colours;               // it has a colour table of its own
    int starts_cs;                  // when it is first shown, counted from the first frame
    std::vector<std::uint8_t> rgb;  // the whole screen once it is drawn, 8-bit RGB
};

struct GifAnimation {
    int width = 0, height = 0;
    bool loops = false;
    std::vector<GifFrame> frames;
    // The screen as shown at this many hundredths after the first frame.
    const GifFrame& shown_at(int cs) const;
};

// Fails the calling test (and gives an empty animation) when the bytes are no GIF.
GifAnimation decode_gif(const std::string& bytes);
GifAnimation decode_gif_file(const std::filesystem::path& file);

}  // namespace testing_support
