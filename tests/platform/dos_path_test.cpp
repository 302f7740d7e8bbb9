#include "platform/files/dos_path.h"

#include <gtest/gtest.h>

#include "tests/support/font_fixture.h"

namespace {

using testing_support::TempFolder;

TEST(DosPath, NamesMatchWhateverTheirCaseExactMatchFirstElseFirstInByteOrder) {
    TempFolder folder;
    folder.write_file("Fonty/kamenic8.FON", {1});
    folder.write_file("Fonty/KAMENIC8.fon", {2});
    folder.write_file("fONTY/kamenic8.fon", {3});
    struct Case {
        const char* dos_path;
        const char* expected;
    };
    const Case cases[] = {
        {"fonty\\kamenic8.fon",
         "Fonty/KAMENIC8.fon"},  // "Fonty" < "fONTY"; "KAMENIC8.fon" < "kamenic8.FON"
        {"fONTY\\kamenic8.fon", "fONTY/kamenic8.fon"},  // exact matches win
        {"Fonty\\kamenic8.FON", "Fonty/kamenic8.FON"},
    };
    for (const auto& c : cases) {
        const auto resolved = platform::resolve_dos_path(folder.path(), c.dos_path);
        ASSERT_TRUE(resolved) << c.dos_path;
        EXPECT_TRUE(resolved->found);
        EXPECT_EQ(resolved->path, folder.path() / c.expected) << c.dos_path;
    }
}

TEST(DosPath, MissingFolderAndMissingFileAreTold) {
    TempFolder folder;
    EXPECT_FALSE(platform::resolve_dos_path(folder.path(), "fonty\\kamenic8.fon"));
    folder.write_file("fonty/other", {});
    const auto resolved = platform::resolve_dos_path(folder.path(), "fonty\\kamenic8.fon");
    ASSERT_TRUE(resolved);
    EXPECT_FALSE(resolved->found);
    // A file where a folder should be is no folder.
    folder.write_file("plain", {});
    EXPECT_FALSE(platform::resolve_dos_path(folder.path(), "plain\\x"));
}

}  // namespace
