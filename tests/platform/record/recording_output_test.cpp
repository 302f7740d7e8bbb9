/*
 * Checks that a recording's file appears whole or not at all. An output gathers its bytes under a
 * temporary name in the target folder; finish gives them the final name, while abandon or
 * destruction removes them. The final name is a given path or the first usable one of numbered
 * attempts, with Overwrite deciding about a file already there.
 */
#include "platform/record/recording_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/font_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::Overwrite;
using platform::record::file_output;
using platform::record::RecordingError;

const std::string gif_bytes = "GIF89a and the rest";

// Comparing all the names also catches leftover temporary files; a set makes the order of listing
// irrelevant.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string contents_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(platform::record::RecordingOutput& output, const std::string& text) {
    // ASSERT leaves only this helper: the calling test goes on, marked as failed.
    ASSERT_TRUE(output.write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
}

TEST(FileOutput, AppearsUnderItsNameOnlyWhenFinishedAndAsAnyNewFileOfTheUsers) {
    const testing_support::TempFolder folder;
    const fs::path file = folder.path() / "take.gif";
    {
        const auto output = file_output(file, Overwrite::never);
        write_all(*output, gif_bytes);
        EXPECT_FALSE(fs::exists(file));
        // Meanwhile what is there says what it is, should the process end before it ends.
        const std::set<std::string> meanwhile = names_in(folder.path());
        ASSERT_EQ(meanwhile.size(), 1u);
        EXPECT_TRUE(meanwhile.begin()->starts_with("take.gif.")) << *meanwhile.begin();
        EXPECT_TRUE(meanwhile.begin()->ends_with(".part")) << *meanwhile.begin();
        output->finish();
    }
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"take.gif"}));
    EXPECT_EQ(contents_of(file), gif_bytes);
    // umask tells the mask only by setting a new one, so it is put back at once. With a mask of
    // 022 the file must have mode 0644; one left private at 0600 would fail.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST(FileOutput, AbandonedOrDroppedUnfinishedLeavesNothing) {
    const testing_support::TempFolder folder;
    {
        // Destroyed at the end of the block with neither finish nor abandon called.
        const auto output = file_output(folder.path() / "dropped.gif", Overwrite::allowed);
        write_all(*output, gif_bytes);
    }
    const auto output = file_output(folder.path() / "abandoned.gif", Overwrite::allowed);
    write_all(*output, gif_bytes);
    output->abandon();
    // The abandoned output still exists here, so abandon itself must have removed its file.
    EXPECT_TRUE(names_in(folder.path()).empty());
}

TEST(FileOutput, AFolderThatCannotTakeTheFileIsAnErrorAtOnceAndCreatesNothing) {
    const testing_support::TempFolder folder;
    folder.write_file("plain", {'x'});
    for (const fs::path& file :
         {folder.path() / "missing" / "a.gif", folder.path() / "plain" / "a.gif"}) {
        SCOPED_TRACE(file.string());
        EXPECT_THROW(file_output(file, Overwrite::allowed), RecordingError);
    }
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"plain"}));
}

TEST(FileOutput, AnExistingFileIsReplacedWhereThatIsAllowedElseTheNextFreeNameIsTaken) {
    const testing_support::TempFolder folder;
    folder.write_file("take.gif", {'o', 'l', 'd'});
    folder.write_file("take-1.gif", {'o', 'l', 'd'});
    // An empty path says that no names are left; attempts 0 to 3 give take.gif to take-3.gif.
    const auto names = [&](int attempt) {
        return attempt > 3
                   ? fs::path()
                   : folder.path() / (attempt == 0 ? std::string("take.gif")
                                                   : "take-" + std::to_string(attempt) + ".gif");
    };
    // Attempts 0 and 1 name existing files, so attempt 2, take-2.gif, is the first free.
    const auto kept = file_output(folder.path(), names, Overwrite::never);
    write_all(*kept, gif_bytes);
    kept->finish();
    EXPECT_EQ(contents_of(folder.path() / "take.gif"), "old");
    EXPECT_EQ(contents_of(folder.path() / "take-1.gif"), "old");
    EXPECT_EQ(contents_of(folder.path() / "take-2.gif"), gif_bytes);

    // With no free name left, nothing is written.
    const auto refused = file_output(
        folder.path(),
        [&](int attempt) { return attempt == 0 ? folder.path() / "take.gif" : fs::path(); },
        Overwrite::never);
    // Writing still succeeds; the lack of a name becomes an error at finish.
    write_all(*refused, gif_bytes);
    EXPECT_THROW(refused->finish(), RecordingError);
    EXPECT_EQ(contents_of(folder.path() / "take.gif"), "old");

    const auto replacing = file_output(folder.path() / "take.gif", Overwrite::allowed);
    write_all(*replacing, gif_bytes);
    replacing->finish();
    EXPECT_EQ(contents_of(folder.path() / "take.gif"), gif_bytes);
    // The refused output is still alive, yet no temporary file of its is left after the failed
    // finish.
    EXPECT_EQ(names_in(folder.path()),
              (std::set<std::string>{"take.gif", "take-1.gif", "take-2.gif"}));
}

}  // namespace
