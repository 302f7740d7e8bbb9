// A PNG written into memory reads back as the picture it was made from; a sink that refuses
// bytes, and a picture with no pixels or too few, are no picture written.
#include "platform/image/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

namespace platform {
namespace {

struct Read {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

Read read_png(const std::vector<std::uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    image.format = PNG_FORMAT_RGB;
    Read read{static_cast<int>(image.width), static_cast<int>(image.height),
              std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, read.rgb.data(), 0, nullptr)) return {};
    return read;
}

ByteSink into(std::vector<std::uint8_t>& bytes) {
    return [&bytes](std::span<const std::uint8_t> piece) {
        bytes.insert(bytes.end(), piece.begin(), piece.end());
        return true;
    };
}

TEST(PngFile, APictureWrittenIntoMemoryReadsBackPixelForPixel) {
    constexpr int width = 5, height = 3;
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < width * height * 3; ++i) rgb.push_back(static_cast<std::uint8_t>(i * 17));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(write_png_rgb(into(bytes), width, height, rgb));
    const Read read = read_png(bytes);
    EXPECT_EQ(read.width, width);
    EXPECT_EQ(read.height, height);
    EXPECT_EQ(read.rgb, rgb);
}

TEST(PngFile, NoPictureIsWrittenWhole) {
    const std::vector<std::uint8_t> rgb(4 * 4 * 3, 200);
    std::vector<std::uint8_t> bytes;
    // The sink takes the first pieces, then refuses one: the picture is not whole.
    int pieces = 0;
    const ByteSink failing = [&](std::span<const std::uint8_t>) { return ++pieces < 3; };
    EXPECT_FALSE(write_png_rgb(failing, 4, 4, rgb));
    EXPECT_GE(pieces, 3);
    EXPECT_FALSE(write_png_rgb(into(bytes), 0, 4, rgb));
    EXPECT_FALSE(write_png_rgb(into(bytes), 5, 4, rgb)) << "fewer pixels than the size asks";
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace platform
