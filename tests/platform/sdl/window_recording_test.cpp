/*
 * Takes WindowRecording through its life with made-up clock times and a temporary folder: toggle
 * starts a recording, observe is shown the frame while it runs, and a second toggle or finish ends
 * it. The tests check the note handed back for the user and the file names left in the folder,
 * since the finished name may appear only once the recording has ended.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/sdl/screen_captures.h"
#include "tests/support/font_fixture.h"
#include "tests/support/gif_frames.h"

namespace platform::sdl {
namespace {

namespace fs = std::filesystem;
constexpr Microseconds ms = 1000;

// A tm counts years from 1900 and months from 0, so tm_mon 2 becomes the 03 in the expected file
// names.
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

// Gives a set because a directory is listed in no fixed order.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class WindowRecordingTest : public ::testing::Test {
  protected:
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
    EXPECT_FALSE(recording.observe(adapter, 40 * ms));
    const UserNote ended = recording.toggle(adapter, 100 * ms, folder.path(), sample_time());
    EXPECT_EQ(ended.line, "trelunax: recorded " + file.string());
    EXPECT_FALSE(recording.running());
    EXPECT_EQ(recording.plain_title(), "TRELUNAX");
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{file.filename().string()}));
    // One frame for the picture at the start and one for the pixel set before 40 ms; ending at 100
    // ms with nothing new adds none.
    EXPECT_EQ(testing_support::decode_gif_file(file).frames.size(), 2u);
}

TEST_F(WindowRecordingTest, ATakenNameGivesTheNextAndTheEndOfTheProgramFinishesIt) {
    // Occupies the name that this time gives, so the recording has to add -1.
    folder.write_file("trelunax-20250307-090503.gif", {'x'});
    const UserNote started = recording.toggle(adapter, 0, folder.path(), sample_time());
    EXPECT_EQ(started.line, "trelunax: recording to " +
                                (folder.path() / "trelunax-20250307-090503-1.gif").string());
    const auto ended = recording.finish(adapter, 10 * ms);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->line,
              "trelunax: recorded " + (folder.path() / "trelunax-20250307-090503-1.gif").string());
    // The first finish ended the recording, so a second one has nothing to report.
    EXPECT_FALSE(recording.finish(adapter, 20 * ms));
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"trelunax-20250307-090503.gif",
                                                              "trelunax-20250307-090503-1.gif"}));
}

TEST_F(WindowRecordingTest, AFolderThatCannotTakeItSaysWhyAndTheProgramGoesOn) {
    const fs::path missing = folder.path() / "missing";
    const UserNote note = recording.toggle(adapter, 0, missing, sample_time());
    EXPECT_TRUE(note.failure);
    // The reason is the system's own text for a missing folder, so this expectation depends on the
    // platform's wording.
    EXPECT_EQ(note.line,
              "trelunax: cannot record in " + missing.string() + ": No such file or directory");
    EXPECT_EQ(note.title, "TRELUNAX - recording failed");
    EXPECT_FALSE(recording.running());
    // Also shows that the missing folder was not created.
    EXPECT_TRUE(names_in(folder.path()).empty());
}

}  // namespace
}  // namespace platform::sdl
