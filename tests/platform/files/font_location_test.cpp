/*
 * Checks which folder the font is read from and what a user is told when it cannot be read. The
 * first test changes one folder tree step by step and asks font_folder again after each change, so
 * its steps depend on their order. The second gives font_failure_line made-up failures and
 * compares whole lines.
 */
#include "platform/files/font_location.h"

#include <gtest/gtest.h>

#include "tests/support/font_fixture.h"

namespace {

using platform::FileFailure;
using platform::FileProblem;
using platform::FontAdvice;
using testing_support::TempFolder;

TEST(FontFolder, TheWorkingFoldersFontyFolderFirstElseTheOneInstalledBesideThePrograms) {
    TempFolder folder;
    const auto programs = folder.path() / "prefix" / "games";
    std::filesystem::create_directories(programs);
    // Found from the programs' folder by way of its parent: prefix/games leads to
    // prefix/share/trelunax.
    const auto installed = folder.path() / "prefix" / "share" / "trelunax";
    folder.write_file("prefix/share/trelunax/fonty/kamenic8.fon", {1});
    const auto working = folder.path() / "work";
    std::filesystem::create_directories(working);

    // The answer is the folder that holds fonty, not fonty itself, so it can stand wherever a
    // --folder value does.
    EXPECT_EQ(platform::font_folder(working, programs), installed);
    EXPECT_EQ(platform::font_folder(working, std::nullopt), working);
    // A file named fonty is no font folder; a fonty folder, even empty, is the user's.
    folder.write_file("work/FONTY", {});
    EXPECT_EQ(platform::font_folder(working, programs), installed);
    std::filesystem::remove(working / "FONTY");
    std::filesystem::create_directory(working / "Fonty");
    EXPECT_EQ(platform::font_folder(working, programs), working);
    // Nothing installed: the working folder, whose failure is then told.
    std::filesystem::remove_all(installed);
    // Both candidates are gone now while the programs' folder is still given, so the fallback is
    // the working folder and not a path that does not exist.
    std::filesystem::remove(working / "Fonty");
    EXPECT_EQ(platform::font_folder(working, programs), working);
}

// What each kind of trouble says to do, the command quoted so that a shell takes it whole.
TEST(FontFailureLine, NamesTheCauseAndACommandThatWorksWhenPasted) {
    const std::filesystem::path font = "/home/a b/fonty/kamenic8.fon";
    // The maker's command comes already quoted for the shell and goes into the line as it stands:
    // the quote in it's is written by closing the quotes, adding an escaped one and opening them
    // again. The font's path is quoted by font_failure_line.
    const FontAdvice advice{"'/opt/it'\\''s/trelunax-mkfont'", std::nullopt};
    struct Case {
        FileProblem problem;
        const char* reason;
        const char* told;
    };
    // Where a file is already in place the command carries --force; where the folder is missing or
    // is a file it does not. A folder that cannot be read gets the reason alone, with no command.
    const Case cases[] = {
        {FileProblem::no_folder, "there is no folder /home/a b/fonty",
         "there is no folder /home/a b/fonty; '/opt/it'\\''s/trelunax-mkfont' --output "
         "'/home/a b/fonty/kamenic8.fon' makes one"},
        {FileProblem::not_a_folder, "/home/a b/fonty is not a folder",
         "/home/a b/fonty is not a folder; once that is moved aside, "
         "'/opt/it'\\''s/trelunax-mkfont' --output '/home/a b/fonty/kamenic8.fon' makes one"},
        {FileProblem::unreadable, "Permission denied",
         "Permission denied; '/opt/it'\\''s/trelunax-mkfont' --force --output "
         "'/home/a b/fonty/kamenic8.fon' makes a new one"},
        {FileProblem::folder_unreadable,
         "cannot read the folder /home/a b/fonty: Permission denied",
         "cannot read the folder /home/a b/fonty: Permission denied"},
    };
    for (const auto& c : cases) {
        // The failure number is the same in each case, so the advice has to follow from the
        // problem and the reason.
        const FileFailure failure{font, platform::FailureNumber::path_not_found, c.reason,
                                  c.problem};
        EXPECT_EQ(
            platform::font_failure_line("trelunax", failure, advice),
            std::string("trelunax: cannot read the font /home/a b/fonty/kamenic8.fon: ") + c.told);
    }
    // A build's own font is offered too, for --folder.
    const FileFailure missing{font, platform::FailureNumber::file_not_found,
                              "there is no such file", FileProblem::no_file};
    EXPECT_EQ(platform::font_failure_line("trelunax", missing, {"mkfont", "/src/build/share/x"}),
              "trelunax: cannot read the font /home/a b/fonty/kamenic8.fon: there is no such "
              "file; mkfont --output '/home/a b/fonty/kamenic8.fon' makes one, or --folder "
              "/src/build/share/x reads the one built with the program");
}

}  // namespace
