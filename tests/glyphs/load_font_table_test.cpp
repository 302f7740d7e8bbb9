/*
 * Checks glyphs::load_font_table against real files: how many bytes it keeps, how it finds the
 * file, and which failure number each unusable path gives. The loader takes no arguments and looks
 * for fonty/kamenic8.fon below the working folder of the shared test machine. Each test therefore
 * sets that folder and lays out its files before it calls the loader. Failures arrive as thrown
 * platform::Failure objects, so the failing cases catch them and compare numbers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "glyphs/draw_glyphs.h"
#include "platform/failure.h"
#include "platform/machine.h"
#include "tests/support/font_fixture.h"
#include "tests/support/fresh_state.h"
#include "tests/support/other_user.h"

namespace {

namespace fs = std::filesystem;
using platform::FailureNumber;
using testing_support::patterned_font;

class LoadFontTable : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::start_test_machine_and_state(host);
        // Set after the start, so that the path goes into the machine state which the start has
        // just set up.
        platform::machine().working_folder = folder.path();
    }

    testing_support::TestHost host;
    testing_support::TempFolder folder;
};

// Counts the entries of /proc/self/fd, one for each open descriptor of this process. The
// iterator's own descriptor is counted too, so only the difference between two calls has a
// meaning.
std::size_t open_descriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

TEST_F(LoadFontTable, TakesTheFirst4096BytesOfAFileOfAnyLengthAndClosesIt) {
    // The sizes lie on, above and below the limit: 5000 bytes must give the first 4096, 1000 must
    // give all 1000, and 0 must give an empty table, not a failure.
    for (const std::size_t size : {4096, 5000, 1000, 1, 0}) {
        const auto bytes = patterned_font(size);
        folder.write_file("fonty/kamenic8.fon", bytes);
        // Taken after the file is written, so a higher count later can only come from the load.
        const std::size_t descriptors = open_descriptors();
        const state::FontTable table = glyphs::load_font_table();
        const std::size_t kept = std::min<std::size_t>(size, 4096);
        EXPECT_EQ(table.bytes, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + kept))
            << size << " bytes";
        EXPECT_EQ(open_descriptors(), descriptors) << size << " bytes";
    }
}

TEST_F(LoadFontTable, FindsTheFolderAndTheFileWhateverTheCaseOfTheirNames) {
    folder.write_file("FONTY/Kamenic8.FON", patterned_font());
    EXPECT_EQ(glyphs::load_font_table().bytes, patterned_font());
}

TEST_F(LoadFontTable, AnythingButAReadableRegularFileFailsAtOnceAndCreatesNothing) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& fonty)> make;  // fonty: the folder, not yet there
        FailureNumber failure;
    };
    const fs::path file = "kamenic8.fon";
    // The number depends on what is missing: path_not_found for the folder, file_not_found for the
    // file, path_file_access_error where something other than a regular file holds the name.
    const Case cases[] = {
        {"no folder", [](const fs::path&) {}, FailureNumber::path_not_found},
        {"a plain file where the folder belongs",
         [](const fs::path& fonty) { std::ofstream(fonty) << "x"; }, FailureNumber::path_not_found},
        {"no file in the folder", [](const fs::path& fonty) { fs::create_directory(fonty); },
         FailureNumber::file_not_found},
        {"a folder in the file's place",
         [&](const fs::path& fonty) { fs::create_directories(fonty / file); },
         FailureNumber::path_file_access_error},
        {"a FIFO",
         [&](const fs::path& fonty) {
             fs::create_directory(fonty);
             // ASSERT_EQ leaves only this lambda, not the test. A plain blocking open of a FIFO
             // without a writer would wait forever, so a hang here points to the loader opening it
             // that way.
             ASSERT_EQ(::mkfifo((fonty / file).c_str(), 0600), 0);
         },
         FailureNumber::path_file_access_error},
        {"a device",
         [&](const fs::path& fonty) {
             fs::create_directory(fonty);
             fs::create_symlink("/dev/zero", fonty / file);
         },
         FailureNumber::path_file_access_error},
        {"a dangling link",
         [&](const fs::path& fonty) {
             fs::create_directory(fonty);
             // The link itself exists but its target does not, which must count as a missing file.
             fs::create_symlink("gone.fon", fonty / file);
         },
         FailureNumber::file_not_found},
        {"a link loop",
         [&](const fs::path& fonty) {
             fs::create_directory(fonty);
             fs::create_symlink("loop.fon", fonty / file);
             // The two links point at each other, so following them never ends at a file. Unlike
             // the dangling link, this must not be reported as not found.
             fs::create_symlink(file, fonty / "loop.fon");
         },
         FailureNumber::path_file_access_error},
    };
    for (const auto& c : cases) {
        testing_support::TempFolder place;
        platform::machine().working_folder = place.path();
        c.make(place.path() / "fonty");
        // Paths are kept relative and in a set, so two listings compare equal whatever order the
        // directory returns. Links are listed but not followed.
        const auto listing = [&] {
            std::set<std::string> names;
            std::error_code error;
            for (const auto& entry : fs::recursive_directory_iterator(place.path(), error))
                names.insert(entry.path().lexically_relative(place.path()).string());
            return names;
        };
        const auto before = listing();
        try {
            glyphs::load_font_table();
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const platform::Failure& failure) {
            EXPECT_EQ(failure.number(), c.failure) << c.what;
        }
        EXPECT_EQ(listing(), before) << c.what;
    }
}

TEST_F(LoadFontTable, AFileItMayNotReadFails) {
    const auto problems =
        testing_support::problems_as_another_user([]() -> std::vector<std::string> {
            // Made inside the lambda, so that the user it runs as owns the file and may take its
            // permissions away.
            testing_support::TempFolder own;
            platform::machine().working_folder = own.path();
            own.write_file("fonty/kamenic8.fon", patterned_font());
            fs::permissions(own.path() / "fonty/kamenic8.fon", fs::perms::none);
            try {
                glyphs::load_font_table();
                return {"loaded"};
            } catch (const platform::Failure& failure) {
                if (failure.number() != FailureNumber::permission_denied)
                    return {"failure " + std::to_string(static_cast<int>(failure.number()))};
            }
            return {};
        });
    if (!problems) GTEST_SKIP() << "root reads every file, and cannot give up root here";
    EXPECT_EQ(*problems, std::vector<std::string>{});
}

}  // namespace
