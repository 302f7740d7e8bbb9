/*
 * Encodes RGB rows as PNG through libpng into a byte sink; saving a file runs the same encoder on
 * a stream. A refusal by the sink is kept in a flag, while libpng's own errors jump back to the
 * setjmp; both make the encoder return false.
 */
#include "platform/image/png_file.h"

#include <png.h>

namespace platform {
namespace {

// libpng's writes go to the sink; one it refuses spoils the picture, which is then not whole.
struct SinkWrites {
    const ByteSink& sink;
    bool failed = false;
};

void write_to_sink(png_structp png, png_bytep data, png_size_t length) {
    auto* writes = static_cast<SinkWrites*>(png_get_io_ptr(png));
    // libpng runs on after a refusal, but later data is dropped so that none follows the gap.
    if (!writes->failed && !writes->sink({data, length})) writes->failed = true;
}

// Given a null flush function, libpng would use its default, which takes the io pointer for a
// FILE.
void flush_nothing(png_structp) {}

}  // namespace

bool write_png_rgb(const ByteSink& out, int width, int height, std::span<const std::uint8_t> rgb) {
    // A 3 x 2 picture needs 18 bytes; a longer buffer passes and its tail is ignored.
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<std::size_t>(width) * height * 3)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    SinkWrites writes{out};
    png_set_write_fn(png, &writes, write_to_sink, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return !writes.failed;
}

WriteResult save_png_rgb(const std::filesystem::path& file, int width, int height,
                         std::span<const std::uint8_t> rgb, Overwrite overwrite) {
    return write_whole_file(file, overwrite, [&](std::FILE* out) {
        return write_png_rgb(stream_sink(out), width, height, rgb);
    });
}

}  // namespace platform
