// The floor a recording's cost is measured against: giflib alone encoding the frames of a
// recording the window made, as the recorder hands them to it (each frame's rectangle, its
// colours, its delay and transparency), into nothing. Prints one JSON object:
//   {"frames": N, "recorded_s": S, "encode_cpu_s": T}
// where T is the least processor time of several encodings of all N frames, S the frames'
// delays added up.
//   gif_encode_floor FILE.gif
#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int encodings = 5;
constexpr double centiseconds_per_s = 100.0;

int discard(GifFileType*, const GifByteType*, int length) {
    return length;
}

// The frame's delay in centiseconds, from its graphics control block.
int delay_cs(const SavedImage& image) {
    GraphicsControlBlock control{};
    for (int i = 0; i < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        if (block.Function == GRAPHICS_EXT_FUNC_CODE)
            DGifExtensionToGCB(block.ByteCount, block.Bytes, &control);
    }
    return control.DelayTime;
}

bool encode_all(const GifFileType& recording) {
    int error = 0;
    GifFileType* gif = EGifOpen(nullptr, discard, &error);
    if (!gif) return false;
    bool written =
        EGifPutScreenDesc(gif, recording.SWidth, recording.SHeight, recording.SColorResolution,
                          recording.SBackGroundColor, recording.SColorMap) == GIF_OK;
    for (int f = 0; written && f < recording.ImageCount; ++f) {
        const SavedImage& image = recording.SavedImages[f];
        for (int i = 0; written && i < image.ExtensionBlockCount; ++i) {
            const ExtensionBlock& block = image.ExtensionBlocks[i];
            written = EGifPutExtension(gif, block.Function, block.ByteCount, block.Bytes) == GIF_OK;
        }
        const GifImageDesc& desc = image.ImageDesc;
        written = written && EGifPutImageDesc(gif, desc.Left, desc.Top, desc.Width, desc.Height,
                                              false, desc.ColorMap) == GIF_OK;
        for (int y = 0; written && y < desc.Height; ++y)
            written = EGifPutLine(gif, image.RasterBits + static_cast<long>(desc.Width) * y,
                                  desc.Width) == GIF_OK;
        GifFreeMapObject(gif->Image.ColorMap);  // as the recorder does, frame by frame
        gif->Image.ColorMap = nullptr;
    }
    return EGifCloseFile(gif, &error) == GIF_OK && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gif_encode_floor FILE.gif\n");
        return 2;
    }
    int error = 0;
    GifFileType* recording = DGifOpenFileName(argv[1], &error);
    if (!recording || DGifSlurp(recording) != GIF_OK) {
        std::fprintf(stderr, "gif_encode_floor: cannot read %s: %s\n", argv[1],
                     GifErrorString(recording ? recording->Error : error));
        return 1;
    }
    long total_cs = 0;
    for (int f = 0; f < recording->ImageCount; ++f) total_cs += delay_cs(recording->SavedImages[f]);
    double least_s = 0;
    for (int n = 0; n < encodings; ++n) {
        const std::clock_t start = std::clock();
        if (!encode_all(*recording)) {
            std::fprintf(stderr, "gif_encode_floor: giflib failed to encode the frames\n");
            return 1;
        }
        const double spent_s = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        least_s = n == 0 ? spent_s : std::min(least_s, spent_s);
    }
    std::printf("{\"frames\": %d, \"recorded_s\": %.3f, \"encode_cpu_s\": %.6f}\n",
                recording->ImageCount, total_cs / centiseconds_per_s, least_s);
    DGifCloseFile(recording, &error);
    return 0;
}
