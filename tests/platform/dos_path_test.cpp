/*
 * Resolves backslash paths, in whatever case they are written, against folders made for the test.
 * Each case gives resolve_dos_path a root and a path, then checks both the lookup's outcome and
 * the path handed back: the file found, or the first part that stopped the search.
 */
#include <gtest/gtest.h>

#include "platform/files/file_service.h"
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
    // The folder is settled before the file: "fonty" takes "Fonty", and the search stays there
    // though "fONTY" holds an exact "kamenic8.fon". The three files differ in case alone, so the
    // test needs a file system that keeps them apart.
    const Case cases[] = {
        {"fonty\\kamenic8.fon",
         "Fonty/KAMENIC8.fon"},  // "Fonty" < "fONTY"; "KAMENIC8.fon" < "kamenic8.FON"
        {"fONTY\\kamenic8.fon", "fONTY/kamenic8.fon"},  // exact matches win
        {"Fonty\\kamenic8.FON", "Fonty/kamenic8.FON"},
    };
    for (const auto& c : cases) {
        const auto resolved = platform::resolve_dos_path(folder.path(), c.dos_path);
        EXPECT_EQ(resolved.lookup, platform::PathLookup::found) << c.dos_path;
        EXPECT_EQ(resolved.path, folder.path() / c.expected) << c.dos_path;
    }
}

TEST(DosPath, MissingFolderAndMissingFileAreToldWithThePathThatIsNotThere) {
    using platform::PathLookup;
    TempFolder folder;
    folder.write_file("Fonty/other", {});
    folder.write_file("plain", {});
    struct Case {
        const char* dos_path;
        PathLookup lookup;
        const char* path;
    };
    // Parts that were found come back as the disk spells them, the missing one as it was asked
    // for: "fonty\deeper\kamenic8.fon" gives "Fonty/deeper", without the file name.
    const Case cases[] = {
        {"fonty\\kamenic8.fon", PathLookup::file_missing, "Fonty/kamenic8.fon"},
        {"fonty\\deeper\\kamenic8.fon", PathLookup::folder_missing, "Fonty/deeper"},
        {"missing\\kamenic8.fon", PathLookup::folder_missing, "missing"},
        // A file where a folder should be is no folder.
        {"PLAIN\\x", PathLookup::not_a_folder, "plain"},
    };
    for (const auto& c : cases) {
        const auto resolved = platform::resolve_dos_path(folder.path(), c.dos_path);
        EXPECT_EQ(resolved.lookup, c.lookup) << c.dos_path;
        EXPECT_EQ(resolved.path, folder.path() / c.path) << c.dos_path;
    }
}

}  // namespace
