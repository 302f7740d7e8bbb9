/*
 * Checks which folder pictures_folder and state_folder choose when environment variables reach
 * them through a lookup function, so the tests set variables without changing the process's
 * environment. The fixture builds a home with candidate folders in a TempFolder, and found()
 * answers lookups from the variables map. Each fixture test arranges a user-dirs.dirs file and the
 * map, then compares the folder found. A usable line in the file comes first, then the
 * environment, then home.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "platform/system/folders.h"
#include "tests/support/font_fixture.h"

namespace platform::system {
namespace {

using testing_support::TempFolder;

class PicturesFolder : public ::testing::Test {
  protected:
    // The candidates must exist on disk, because a folder that is named but missing gives home.
    // $HOME/Pictures is not among them, and one case below relies on that.
    void SetUp() override {
        home = folder.path() / "home";
        std::filesystem::create_directories(home / ".config");
        std::filesystem::create_directories(home / "Obrázky");
        std::filesystem::create_directories(home / "Bilder");
        std::filesystem::create_directories(home / "My \"Pics\"");
        std::filesystem::create_directories(folder.path() / "elsewhere" / "pics");
        variables["HOME"] = home.string();
    }

    std::filesystem::path found() {
        // An unset variable is nullopt, which the lookup keeps apart from one set to an empty
        // string.
        return pictures_folder([this](const char* name) -> std::optional<std::string> {
            const auto at = variables.find(name);
            if (at == variables.end()) return std::nullopt;
            return at->second;
        });
    }

    // write_file is given a path relative to the temporary folder, so config_home has to lie
    // inside it.
    void write_user_dirs(const std::filesystem::path& config_home, const std::string& text) {
        const auto file = config_home / "user-dirs.dirs";
        std::filesystem::create_directories(config_home);
        folder.write_file(file.lexically_relative(folder.path()).string(),
                          std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    TempFolder folder;
    std::filesystem::path home;
    std::map<std::string, std::string> variables;
};

TEST_F(PicturesFolder, TheUserDirsFileAsItsShellReadsItElseTheEnvironmentElseHome) {
    // Bilder and then Obrázky are given for the same name, so the result shows which line counts.
    // XDG_PICTURES_DIRS merely begins with that name; if it were taken, /nowhere does not exist
    // and the result would be home.
    const std::string written_by_xdg_user_dirs =
        "# This file is written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/Plocha\"\n"
        "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
        "XDG_PICTURES_DIR=\"$HOME/Obrázky\"\n"
        "XDG_PICTURES_DIRS=\"/nowhere\"\n";
    struct Case {
        const char* what;
        std::string user_dirs;  // empty: no file
        std::map<std::string, std::string> environment;
        std::filesystem::path expected;
    };
    const std::string elsewhere = (folder.path() / "elsewhere" / "pics").string();
    // The unclosed quote is tried with the environment variable set, so getting elsewhere shows
    // that the line was passed over and the next source asked. The missing folder and the relative
    // path are tried with HOME alone, so they show only that the search ends at home.
    const Case cases[] = {
        {"the last line naming it wins", written_by_xdg_user_dirs, {}, home / "Obrázky"},
        {"${HOME} spelled with braces",
         "XDG_PICTURES_DIR=\"${HOME}/Bilder\"\n",
         {},
         home / "Bilder"},
        {"an absolute path", "  XDG_PICTURES_DIR=\"" + elsewhere + "\"\n", {}, elsewhere},
        {"quotes escaped",
         "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n",
         {},
         home / "My \"Pics\""},
        {"the file over the environment",
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         {{"XDG_PICTURES_DIR", elsewhere}},
         home / "Bilder"},
        {"no file: the environment", "", {{"XDG_PICTURES_DIR", elsewhere}}, elsewhere},
        {"no file, nothing set: home", "", {}, home},
        {"$HOME alone is home", "XDG_PICTURES_DIR=\"$HOME/\"\n", {}, home},
        {"a folder that is not there: home", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", {}, home},
        {"a relative path: home", "XDG_PICTURES_DIR=\"Bilder\"\n", {}, home},
        {"an unclosed quote is no value",
         "XDG_PICTURES_DIR=\"$HOME/Bilder\n",
         {{"XDG_PICTURES_DIR", elsewhere}},
         elsewhere},
    };
    for (const auto& c : cases) {
        // Without this a case that wants no file would read the one the case before it wrote.
        // Removing a file that is not there is no error.
        std::filesystem::remove(home / ".config" / "user-dirs.dirs");
        if (!c.user_dirs.empty()) write_user_dirs(home / ".config", c.user_dirs);
        // The assignment drops the variables of the case before, HOME included, so HOME is set
        // again after it.
        variables = c.environment;
        variables["HOME"] = home.string();
        EXPECT_EQ(found().lexically_normal(), c.expected.lexically_normal()) << c.what;
    }
}

// Only a regular file is read: opening a FIFO in its place would wait for a writer.
TEST_F(PicturesFolder, AFifoOrAFolderInTheFilesPlaceIsNoFileAndIsNotWaitedOn) {
    // Neither home nor a default, so getting this folder back shows that the lookup went on to the
    // environment.
    const auto from_environment = folder.path() / "pictures";
    std::filesystem::create_directories(from_environment);
    variables["HOME"] = home.string();
    variables["XDG_PICTURES_DIR"] = from_environment.string();
    std::filesystem::create_directories(home / ".config");
    // Fatal on failure: with no FIFO made, the next check would pass without having tested one.
    ASSERT_EQ(::mkfifo((home / ".config" / "user-dirs.dirs").c_str(), 0600), 0);
    EXPECT_EQ(found(), from_environment);
    std::filesystem::remove(home / ".config" / "user-dirs.dirs");
    std::filesystem::create_directory(home / ".config" / "user-dirs.dirs");
    EXPECT_EQ(found(), from_environment);
}

TEST_F(PicturesFolder, XdgConfigHomeIsWhereTheFileIs) {
    // Both files are valid and name different folders that exist, so the answer tells which was
    // read: Bilder for ~/.config, Obrázky for XDG_CONFIG_HOME.
    write_user_dirs(home / ".config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    write_user_dirs(folder.path() / "config", "XDG_PICTURES_DIR=\"$HOME/Obrázky\"\n");
    variables["XDG_CONFIG_HOME"] = (folder.path() / "config").string();
    EXPECT_EQ(found(), home / "Obrázky");
}

// XDG_STATE_HOME when absolute, a relative one ignored, else ~/.local/state.
TEST(StateFolder, IsXdgStateHomeWhenAbsoluteElseTheHomesLocalState) {
    // An empty value and an unset one are separate cases with the same result.
    const struct {
        std::optional<std::string> state_home;
        std::filesystem::path expected;
    } cases[] = {
        {"/var/lib/me", "/var/lib/me"},
        {"relative/state", "/home/me/.local/state"},
        {"", "/home/me/.local/state"},
        {std::nullopt, "/home/me/.local/state"},
    };
    for (const auto& c : cases) {
        const auto found = state_folder([&c](const char* name) -> std::optional<std::string> {
            // Made a std::string because == on two char pointers would compare addresses, not the
            // names.
            if (std::string(name) == "HOME") return "/home/me";
            if (std::string(name) == "XDG_STATE_HOME") return c.state_home;
            return std::nullopt;
        });
        EXPECT_EQ(found, c.expected) << c.state_home.value_or("(not set)");
    }
}

}  // namespace
}  // namespace platform::system
