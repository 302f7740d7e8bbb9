/*
 * Decodes a GIF held in memory into frames that each carry the full screen as it stands after
 * drawing. giflib pulls the bytes through read_bytes, then decode_gif paints the images in order
 * onto one canvas and copies it into each frame. The running sum of delays gives the start times
 * that shown_at searches.
 */
#include "tests/support/gif_frames.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace testing_support {
namespace {

struct Reader {
    const std::string& bytes;
    std::size_t at = 0;
};

int read_bytes(GifFileType* gif, GifByteType* into, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    // Near the end this gives fewer bytes than asked for, and then 0; the position never passes
    // the size, so the subtraction can't wrap.
    const std::size_t count = std::min<std::size_t>(length, reader->bytes.size() - reader->at);
    std::memcpy(into, reader->bytes.data() + reader->at, count);
    reader->at += count;
    return static_cast<int>(count);
}

// Looks for the NETSCAPE2.0 application block followed by its data 1, 0, 0, where the two zeros
// are a repeat count meaning forever. A finite count gives false.
bool has_looping_block(const SavedImage& image) {
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 &&
            data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0)
            return true;
    }
    return false;
}

}  // namespace

// Takes the last frame that has started: with starts 0, 10 and 25, cs 24 gives the second frame.
// Among equal starts the later frame wins, a time before the first gives the first, and an
// animation without frames makes at() throw.
const GifFrame& GifAnimation::shown_at(int cs) const {
    std::size_t shown = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].starts_cs <= cs) shown = i;
    return frames.at(shown);
}

GifAnimation decode_gif(const std::string& bytes) {
    GifAnimation animation;
    Reader reader{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, read_bytes, &error);
    if (!gif) {
        ADD_FAILURE() << "not a GIF: " << GifErrorString(error);
        return animation;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "a broken GIF: " << GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return animation;
    }
    animation.width = gif->SWidth;
    animation.height = gif->SHeight;
    // The canvas starts black and isn't cleared between images, so pixels an image skips or
    // doesn't cover keep their earlier colour.
    std::vector<std::uint8_t> screen(std::size_t(gif->SWidth) * gif->SHeight * 3, 0);
    int starts_cs = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        animation.loops = animation.loops || has_looping_block(image);
        GraphicsControlBlock control{};
        // An image without a graphics control block keeps these defaults: no delay, and a
        // transparent index that no pixel can match.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        const GifImageDesc& at = image.ImageDesc;
        // An image's own colour table takes precedence over the one shared by the whole file.
        const ColorMapObject* colours = at.ColorMap ? at.ColorMap : gif->SColorMap;
        for (int y = 0; y < at.Height; ++y)
            for (int x = 0; x < at.Width; ++x) {
                const int index = image.RasterBits[std::size_t(y) * at.Width + x];
                if (index == control.TransparentColor) continue;
                const GifColorType& c = colours->Colors[index];
                std::uint8_t* pixel =
                    &screen[(std::size_t(at.Top + y) * gif->SWidth + at.Left + x) * 3];
                pixel[0] = c.Red;
                pixel[1] = c.Green;
                pixel[2] = c.Blue;
            }
        animation.frames.push_back({at.Left, at.Top, at.Width, at.Height, control.DelayTime,
                                    control.TransparentColor != NO_TRANSPARENT_COLOR,
                                    at.ColorMap != nullptr, starts_cs, screen});
        // Added after the frame is stored, so delays of 10 and 15 give starts of 0, 10 and 25.
        starts_cs += control.DelayTime;
    }
    DGifCloseFile(gif, &error);
    return animation;
}

GifAnimation decode_gif_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return decode_gif({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

}  // namespace testing_support
