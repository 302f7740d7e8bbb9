/*
 * Checks the names and contents of saved screenshots, using a fixed time so that every file name
 * is known in advance. The fixture gives each test an empty folder named after the process and
 * removes it afterwards. The picture test goes through a real file: the adapter's frame is saved
 * as PNG, read back with libpng and compared at a few telling pixels.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>

#include "platform/sdl/screen_captures.h"

namespace platform::sdl {
namespace {

// Months count from 0 and years from 1900 in tm, so these fields spell 20250307-090503.
std::tm sample_time() {
    std::tm time{};
    time.tm_year = 2025 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 7;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 3;
    return time;
}

class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("trelunax-screenshot-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same id may have left; a stray file would shift the
        // expected counts.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST(ScreenshotName, TheLocalTimeAndACountForLaterOnes) {
    EXPECT_EQ(timestamped_name(sample_time(), 0, "png"), "trelunax-20250307-090503.png");
    EXPECT_EQ(timestamped_name(sample_time(), 2, "gif"), "trelunax-20250307-090503-2.gif");
}

TEST_F(ScreenshotTest, NeverReplacesAFile) {
    VgaAdapter adapter;
    adapter.set_mode(VideoMode::ega_640x350);
    // Its contents are read back at the end, which shows that the file was neither truncated nor
    // rewritten when the two screenshots asked for the same name.
    const auto taken = folder / "trelunax-20250307-090503.png";
    { std::ofstream(taken) << "keep me"; }
    EXPECT_EQ(save_screenshot(adapter, folder, sample_time()).file,
              folder / "trelunax-20250307-090503-1.png");
    EXPECT_EQ(save_screenshot(adapter, folder, sample_time()).file,
              folder / "trelunax-20250307-090503-2.png");
    std::ifstream kept(taken);
    std::string contents;
    std::getline(kept, contents);
    EXPECT_EQ(contents, "keep me");
}

TEST_F(ScreenshotTest, AFolderThatIsNotThereGivesTheReasonAndNoFile) {
    VgaAdapter adapter;
    adapter.set_mode(VideoMode::vga_640x480);
    // The folder "gone" is never created, so saving fails and must leave nothing behind in its
    // parent.
    const SavedScreenshot saved = save_screenshot(adapter, folder / "gone", sample_time());
    EXPECT_FALSE(saved.file);
    EXPECT_EQ(saved.failure_reason, "No such file or directory");
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(ScreenshotTest, ThePictureAt1280By960) {
    VgaAdapter adapter;
    adapter.set_mode(VideoMode::ega_640x350);
    adapter.set_pixel(0, 349, 14);  // the bottom left pixel, three rows of the picture high
    const auto file = save_screenshot(adapter, folder, sample_time()).file;
    ASSERT_TRUE(file);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file->c_str()));
    image.format = PNG_FORMAT_RGB;
    // Sized only after the format is chosen, since the macro derives the bytes per pixel from it.
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(image.width, 1280u);
    EXPECT_EQ(image.height, 960u);
    const auto at = [&](int x, int y) { return &rgb[(std::size_t{1280} * y + x) * 3]; };
    EXPECT_EQ(at(0, 959)[0], 0xFF);  // yellow
    EXPECT_EQ(at(1, 958)[2], 0x55);
    EXPECT_EQ(at(2, 959)[0], 0x00);  // the next pixel, black
    EXPECT_EQ(at(0, 955)[0], 0x00);  // the line above
}

}  // namespace
}  // namespace platform::sdl
