#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files/font_location.h"
#include "platform/files/program_folder.h"
#include "platform/files/utf8_path.h"
#include "platform/files/whole_file.h"
#include "platform/program.h"
#include "platform/sdl/sdl_host.h"
#include "platform/system/console.h"
#include "platform/system/folders.h"
#include "platform/tape/script_file.h"
#include "platform/version.h"
#include "platform/wall_clock.h"
#include "platform/window/command_line.h"
#include "platform/window/kept_runs.h"
#include "platform/window/screen_captures.h"
#include "platform/window/user_messages.h"
#include "platform/window/window_tapes.h"

namespace {

constexpr int cannot_start_status = 1;
// The run ended as usual, but a tape or recording it was to leave could not be saved.
constexpr int output_lost_status = 1;

// --resume: the last run kept that did not end, replayed to its end, where the keyboard is
// the user's; with none that reads, the program starts afresh, saying why.
std::optional<platform::tape::Tape> resumed_tape(platform::sdl::HostSettings& settings) {
    using namespace platform::window;
    const std::filesystem::path folder = *settings.kept_runs_folder;
    const std::optional<std::filesystem::path> last = last_run_not_ended(folder);
    if (!last) {
        say(stderr, nothing_to_resume_line(folder) + "\n");
        return std::nullopt;
    }
    try {
        platform::tape::Tape tape = platform::tape::read_tape_file(*last);
        say(stderr, resuming_line(*last) + "\n");
        settings.resumed_run = *last;
        settings.replay_at = ReplayMoment{true, 0};
        return tape;
    } catch (const platform::tape::ScriptError& error) {
        say(stderr, replay_failed_line(*last, error.line(), error.what()) + "; starting afresh\n");
        return std::nullopt;
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace platform::sdl;
    using namespace platform::window;
    platform::system::reach_parent_console();
    platform::system::utf8_console();
    std::vector<std::string> arguments = platform::system::utf8_arguments(argc, argv);
    const std::vector<char*> words = platform::system::argument_pointers(arguments);
    argc = static_cast<int>(arguments.size());
    CommandLine command;
    try {
        command = parse_command_line(
            std::span<const char* const>(words.data() + 1, static_cast<std::size_t>(argc - 1)));
    } catch (const UsageError& error) {
        say(stderr, platform::usage_error_line("trelunax", error.what()) + "\n");
        return usage_error_status;
    }
    if (command.request == platform::Request::usage)
        return platform::print_answer("trelunax", usage_text()) ? 0 : cannot_start_status;
    if (command.request == platform::Request::version)
        return platform::print_answer("trelunax",
                                      "trelunax " + std::string(platform::program_version) + "\n")
                   ? 0
                   : cannot_start_status;
    const auto programs = platform::program_folder();
    std::error_code no_folder;
    std::filesystem::path here = std::filesystem::current_path(no_folder);
    if (no_folder) here = ".";
    // Screenshots go where the user typed the command, named in whole; the font may come
    // from the data folder of an installed program.
    HostSettings settings{{command.start, command.scale}, here, platform::font_advice(programs)};
    std::filesystem::path working_folder = platform::font_folder(here, programs);
    // Given a folder (an installed program's menu entry gives its data folder), the program
    // reads its font there, and screenshots go where the user keeps pictures, never into it.
    if (command.folder) {
        std::error_code error;
        if (!std::filesystem::is_directory(*command.folder, error)) {
            say(stderr, "trelunax: cannot use the folder " + platform::utf8_of(*command.folder) +
                            ": " + (error ? error.message() : "it is not a folder") + "\n");
            return cannot_start_status;
        }
        working_folder = *command.folder;
        settings.screenshot_folder =
            platform::system::pictures_folder(platform::system::process_environment);
    }
    // A tape that cannot be read plays nothing: it is refused before a window opens.
    std::optional<platform::tape::Tape> replay;
    if (command.replay) {
        try {
            replay = platform::tape::read_tape_file(*command.replay);
        } catch (const platform::tape::ScriptError& error) {
            say(stderr, replay_failed_line(*command.replay, error.line(), error.what()) + "\n");
            return cannot_start_status;
        }
    }
    // An hour's run is not to be lost at its end to a target that could never take it.
    if (command.tape) {
        if (const std::string reason = platform::unwritable_reason(*command.tape);
            !reason.empty()) {
            say(stderr, tape_failed_line(*command.tape, reason) + "\n");
            return cannot_start_status;
        }
    }
    settings.tape_file = command.tape;
    settings.replay_at = command.replay_at;
    settings.kept_runs_folder =
        platform::window::kept_runs_folder(platform::system::process_environment);
    if (command.resume) replay = resumed_tape(settings);
    settings.replaying = replay.has_value();
    std::string failure_reason;
    const auto host = SdlHost::open(settings, failure_reason);
    if (!host) {
        say(stderr, "trelunax: cannot open a window: " + failure_reason + "\n");
        return cannot_start_status;
    }
    const int status =
        platform::run_program({*host, platform::local_time_of_day_cs(), working_folder,
                               platform::KeepTape::yes, replay ? &*replay : nullptr});
    return status == 0 && host->output_lost() ? output_lost_status : status;
}
