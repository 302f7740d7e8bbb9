/*
 * Passes a GIF recording on to the page's script: colours are flattened to bytes, pixels go over
 * by pointer, and the script makes the file and names it. Calls run start, then add for each
 * frame, then finish. started_ is true between start and finish, so a writer destroyed in that
 * span tells the page to abandon the recording.
 */
#include "platform/web/page_recording.h"

#include <array>
#include <cstdint>
#include <string>

// The page's half, in page_library.js. Colour tables are colour_bytes long, r, g, b bytes a
// colour.
extern "C" {
void page_gif_start(int width, int height, const std::uint8_t* colours_rgb, int colour_bytes);
void page_gif_add(int left, int top, int width, int height, int transparent_index,
                  const std::uint8_t* own_colours_rgb, int colour_bytes, const std::uint8_t* pixels,
                  int delay_cs);
// Downloads the GIF; its name, NUL-ended, into name.
void page_gif_finish(char* name, int name_size);
void page_gif_abandon();
}

namespace platform::web {
namespace {

constexpr int no_transparency = -1;
constexpr int name_buffer_size = 64;

using ColourBytes = std::array<std::uint8_t, 3 * colour_count>;

ColourBytes colour_bytes(const record::Colours& colours) {
    ColourBytes bytes{};
    for (int c = 0; c < colour_count; ++c) {
        // Colour c fills bytes 3c to 3c + 2: colour 5 is at 15, 16 and 17.
        bytes[3 * c] = colours[c].r;
        bytes[3 * c + 1] = colours[c].g;
        bytes[3 * c + 2] = colours[c].b;
    }
    return bytes;
}

class PageGifWriter : public record::GifWriter {
  public:
    ~PageGifWriter() override {
        if (started_) page_gif_abandon();
    }

    void start(const record::Colours& global_colours) override {
        const ColourBytes bytes = colour_bytes(global_colours);
        page_gif_start(record::picture_width, record::picture_height, bytes.data(),
                       static_cast<int>(bytes.size()));
        started_ = true;
    }

    void add(const record::GifFrame& frame) override {
        // Declared outside the if because page_gif_add reads it through a pointer. Without own
        // colours that pointer is null but the length is unchanged, so only the pointer tells the
        // two cases apart.
        ColourBytes own{};
        if (frame.own_colours) own = colour_bytes(*frame.own_colours);
        page_gif_add(frame.left, frame.top, frame.width, frame.height,
                     frame.transparent ? record::transparent_index : no_transparency,
                     frame.own_colours ? own.data() : nullptr, static_cast<int>(own.size()),
                     frame.pixels.data(), frame.delay_cs);
    }

    std::filesystem::path finish() override {
        // Zeroed, so the name reads as empty if nothing is written into it.
        std::array<char, name_buffer_size> name{};
        page_gif_finish(name.data(), name_buffer_size);
        // Cleared so that the destructor does not abandon a finished GIF.
        started_ = false;
        return std::string(name.data());
    }

  private:
    bool started_ = false;
};

}  // namespace

std::unique_ptr<record::GifWriter> page_gif_writer() {
    return std::make_unique<PageGifWriter>();
}

}  // namespace platform::web
