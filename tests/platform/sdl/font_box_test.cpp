/*
 * Runs the window program where no font can be read and checks the message box shown: its title,
 * its text and the screen behind it. boxes_of_a_run opens an SdlHost whose show_message callback
 * records each box and queues a quit event, then gives the host to run_program. The test calls it
 * once for each case, with its own FontAdvice and state of the fonty folder, and expects exactly
 * one box back.
 */
#include "platform/window/font_box.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/program.h"
#include "platform/sdl/sdl_host.h"
#include "tests/support/font_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::sdl::SdlHost;

struct ShownBox {
    std::string title;
    std::string text;
    bool over_the_help_screen;
};

// The window program with no font, on SDL's window-less drivers: every box it shows is
// taken through the host's message seam, and the first ends the run as closing the window
// would.
std::vector<ShownBox> boxes_of_a_run(const fs::path& working_folder,
                                     const platform::FontAdvice& advice) {
    // Set before SdlHost::open, since SDL picks its drivers from the environment when it starts
    // its subsystems. The 1 replaces a value already set, so a developer's own setting cannot
    // bring up a real window.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<ShownBox> shown;
    platform::sdl::HostSettings settings{{}, working_folder, advice};
    settings.show_message = [&shown](const std::string& title, const std::string& text) {
        const platform::ProgramView* program = platform::machine().program;
        shown.push_back(
            {title, text,
             program && program->activity() == platform::Activity::help &&
                 platform::machine().adapter.mode() == platform::VideoMode::ega_640x350});
        // The event is only queued here: the callback returns first, and the run ends when the
        // host takes it.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    std::string reason;
    const auto host = SdlHost::open(settings, reason);
    if (!host) ADD_FAILURE() << "no window on the dummy driver: " << reason;
    // ADD_FAILURE records the failure but does not leave the function, so this return keeps a null
    // host from being dereferenced below.
    if (!host) return shown;
    EXPECT_EQ(platform::run_program({*host, 0, working_folder}), 0);
    return shown;
}

TEST(FontBox, AFontThatCannotBeReadIsToldInABoxOverTheHelpScreenWithItsMend) {
    const testing_support::TempFolder folder;
    const fs::path font = folder.path() / "fonty" / "kamenic8.fon";
    struct Case {
        const char* what;
        bool fonty_folder;
        platform::FontAdvice advice;
        std::string text;
    };
    const Case cases[] = {
        {"no fonty folder, a font maker on the PATH",
         false,
         {},
         "TRELUNAX cannot read its font, " + font.string() + ": there is no folder " +
             font.parent_path().string() + ".\n\nIn a terminal, trelunax-mkfont --output " +
             font.string() +
             " makes one.\n\nThe help screen is shown instead; any key ends the program."},
        {"an empty fonty folder, the maker and a built font beside the program",
         true,
         {"/opt/t/trelunax-mkfont", fs::path("/opt/t/share")},
         "TRELUNAX cannot read its font, " + font.string() +
             ": there is no such file.\n\nIn a terminal, /opt/t/trelunax-mkfont --output " +
             font.string() +
             " makes one, or --folder /opt/t/share reads the one built with the "
             "program.\n\nThe help screen is shown instead; any key ends the program."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one temporary folder and run in order: the first needs fonty to be
        // absent, and the second creates it and leaves it empty.
        if (c.fonty_folder) fs::create_directory(font.parent_path());
        const std::vector<ShownBox> boxes = boxes_of_a_run(folder.path(), c.advice);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "TRELUNAX: the font cannot be read");
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_TRUE(boxes[0].over_the_help_screen);
    }
}

}  // namespace
