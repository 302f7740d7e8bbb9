/*
 * Turns the command line into an outcome: a usage error, a text on standard output, or a window in
 * which the program runs. The text requests are answered before the folder is looked at or a
 * window opened, so they work without either. Failures up to the opening of the window are told on
 * stderr and end with their own status; after that the exit status is whatever run_program
 * returns.
 */
#include <span>
#include <string>
#include <system_error>

#include "platform/program.h"
#include "platform/sdl/command_line.h"
#include "platform/sdl/screen_captures.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/user_messages.h"
#include "platform/version.h"
#include "platform/wall_clock.h"

namespace {

constexpr int cannot_start_status = 1;

}  // namespace

int main(int argc, char** argv) {
    using namespace platform::sdl;
    CommandLine command;
    try {
        // Leaves out argv[0], the program's own name: with argc 3 the parser gets two arguments.
        command = parse_command_line(
            std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    } catch (const UsageError& error) {
        say(stderr, "trelunax: " + std::string(error.what()) + "\n" + usage_text());
        return usage_error_status;
    }
    if (command.request == Request::usage) {
        say(stdout, usage_text());
        return 0;
    }
    if (command.request == Request::version) {
        say(stdout, "trelunax " + std::string(platform::program_version) + "\n");
        return 0;
    }
    HostSettings settings{{command.start, command.scale}, std::nullopt};
    std::filesystem::path working_folder = ".";
    // Given a folder (an installed program's menu entry gives its data folder), the program
    // reads its font there, and screenshots go where the user keeps pictures, never into it.
    if (command.folder) {
        std::error_code error;
        // This overload reports a failed lookup in error instead of throwing. For a path that
        // exists but is no folder error stays clear, hence the two texts below.
        if (!std::filesystem::is_directory(*command.folder, error)) {
            say(stderr, "trelunax: cannot use the folder " + command.folder->string() + ": " +
                            (error ? error.message() : "it is not a folder") + "\n");
            return cannot_start_status;
        }
        working_folder = *command.folder;
        settings.screenshot_folder = pictures_folder(process_environment);
    }
    std::string failure_reason;
    const auto host = SdlHost::open(settings, failure_reason);
    if (!host) {
        say(stderr, "trelunax: cannot open a window: " + failure_reason + "\n");
        return cannot_start_status;
    }
    return platform::run_program({*host, platform::local_time_of_day_cs(), working_folder});
}
