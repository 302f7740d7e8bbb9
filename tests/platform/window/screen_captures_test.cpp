// Screenshots and recordings of the window: their names, their folders, their contents.
#include "platform/window/screen_captures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <set>
#include <string>

#include "tests/support/font_fixture.h"
#include "tests/support/gif_frames.h"

namespace platform::window {
namespace {

namespace fs = std::filesystem;
// Times are counted in microseconds, so 40 * ms is 40,000.
constexpr Microseconds ms = 1000;

// tm counts years from 1900 and months from 0, so month 2 is March and the names below read
// 20250307-090503.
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
    // Must stay above the reference below: members are built in the order they are declared, and
    // folder is taken from temp.
    testing_support::TempFolder temp;
    const fs::path& folder = temp.path();
};

// A count of 0 adds nothing to the name; from then on it follows the seconds after a dash.
TEST(ScreenshotName, TheLocalTimeAndACountForLaterOnes) {
    EXPECT_EQ(timestamped_name(sample_time(), 0, "png"), "trelunax-20250307-090503.png");
    EXPECT_EQ(timestamped_name(sample_time(), 2, "gif"), "trelunax-20250307-090503-2.gif");
}

TEST_F(ScreenshotTest, NeverReplacesAFile) {
    VgaAdapter adapter;
    adapter.set_mode(VideoMode::ega_640x350);
    const auto taken = folder / "trelunax-20250307-090503.png";
    { std::ofstream(taken) << "keep me"; }
    // Both saves use the time of the file already there, so the count alone tells the names apart:
    // 0 is taken, then 1 is too.
    EXPECT_EQ(save_screenshot(adapter, folder, sample_time()).file,
              folder / "trelunax-20250307-090503-1.png");
    EXPECT_EQ(save_screenshot(adapter, folder, sample_time()).file,
              folder / "trelunax-20250307-090503-2.png");
    // The new names alone would not show that the first file was left as it was, so its text is
    // read back.
    std::ifstream kept(taken);
    std::string contents;
    std::getline(kept, contents);
    EXPECT_EQ(contents, "keep me");
}

TEST_F(ScreenshotTest, AFolderThatIsNotThereGivesTheReasonAndNoFile) {
    VgaAdapter adapter;
    adapter.set_mode(VideoMode::vga_640x480);
    // The missing folder is not made: the file comes back empty, the reason is the system's own
    // text, and nothing appears in the parent folder.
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
    // libpng's simplified reader needs the version set before it begins. The format is chosen
    // after the header is read and before the size is asked for, since PNG_IMAGE_SIZE depends on
    // it.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file->c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(image.width, 1280u);
    EXPECT_EQ(image.height, 960u);
    const auto at = [&](int x, int y) { return &rgb[(std::size_t{1280} * y + x) * 3]; };
    EXPECT_EQ(at(0, 959)[0], 0xFF);  // yellow
    // Yellow is FF FF 55, so its blue byte tells it from both black and white.
    EXPECT_EQ(at(1, 958)[2], 0x55);
    EXPECT_EQ(at(2, 959)[0], 0x00);  // the next pixel, black
    EXPECT_EQ(at(0, 955)[0], 0x00);  // the line above
}

// A set, because a directory is listed in no particular order.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class WindowRecordingTest : public ::testing::Test {
  protected:
    // The mode is set before a test starts recording, so there is a picture to take from the first
    // moment.
    void SetUp() override { adapter.set_mode(VideoMode::vga_640x480); }
    VgaAdapter adapter;
    WindowRecording recording;
    testing_support::TempFolder folder;
};

TEST_F(WindowRecordingTest, TheKeyStartsAndEndsARecordingNamedAfterTheTimeAndSaysWhere) {
    const fs::path file = folder.path() / "trelunax-20250307-090503.gif";
    const UserNote started = recording.toggle(adapter, 0, folder.path(), sample_time());
    EXPECT_EQ(started.line, "trelunax: recording to " + file.string());
    EXPECT_FALSE(started.failure);
    EXPECT_TRUE(recording.running());
    EXPECT_EQ(recording.plain_title(), "TRELUNAX - recording (F12 ends)");
    EXPECT_TRUE(names_in(folder.path()).size() <= 1);  // at most the hidden file being written
    EXPECT_FALSE(fs::exists(file));

    adapter.set_pixel(3, 4, 14);
    // An empty result means that there is nothing to tell the user while the recording goes well.
    EXPECT_FALSE(recording.observe(adapter, 40 * ms));
    const UserNote ended = recording.toggle(adapter, 100 * ms, folder.path(), sample_time());
    EXPECT_EQ(ended.line, "trelunax: recorded " + file.string());
    EXPECT_FALSE(recording.running());
    EXPECT_EQ(recording.plain_title(), "TRELUNAX");
    // The finished file stands alone, so the hidden one it was written to is gone.
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{file.filename().string()}));
    // One frame for the picture at the start and one for the pixel set before 40 ms. Ending at 100
    // ms, with no further change, adds none.
    EXPECT_EQ(testing_support::decode_gif_file(file).frames.size(), 2u);
}

TEST_F(WindowRecordingTest, ATakenNameGivesTheNextAndTheEndOfTheProgramFinishesIt) {
    // Takes the plain name before the recording starts, so the count must move on to 1.
    folder.write_file("trelunax-20250307-090503.gif", {'x'});
    const UserNote started = recording.toggle(adapter, 0, folder.path(), sample_time());
    EXPECT_EQ(started.line, "trelunax: recording to " +
                                (folder.path() / "trelunax-20250307-090503-1.gif").string());
    const auto ended = recording.finish(adapter, 10 * ms);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->line,
              "trelunax: recorded " + (folder.path() / "trelunax-20250307-090503-1.gif").string());
    // Nothing is running any more, so a second finish gives no note and leaves the files as they
    // are.
    EXPECT_FALSE(recording.finish(adapter, 20 * ms));
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"trelunax-20250307-090503.gif",
                                                              "trelunax-20250307-090503-1.gif"}));
}

// The failure comes back as a note, not as an exception, and leaves the recording not running. The
// missing folder is not created.
TEST_F(WindowRecordingTest, AFolderThatCannotTakeItSaysWhyAndTheProgramGoesOn) {
    const fs::path missing = folder.path() / "missing";
    const UserNote note = recording.toggle(adapter, 0, missing, sample_time());
    EXPECT_TRUE(note.failure);
    EXPECT_EQ(note.line,
              "trelunax: cannot record in " + missing.string() + ": No such file or directory");
    EXPECT_EQ(note.title, "TRELUNAX - recording failed");
    EXPECT_FALSE(recording.running());
    EXPECT_TRUE(names_in(folder.path()).empty());
}

}  // namespace
}  // namespace platform::window
