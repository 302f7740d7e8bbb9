/*
 * Runs the headless program in a test's folder and gathers what it leaves there. run_headless goes
 * through a shell and waits; start_headless forks and returns at once, and its process id is then
 * given to wait_for. Both write script.txt first and send events to events.txt, so a later run in
 * the same folder replaces the earlier one's files.
 */
#include "tests/platform/headless/headless_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/headless_command.h"

namespace headless_tests {

std::string read_text(const std::filesystem::path& file) {
    // A file that cannot be opened reads as empty text.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

Outcome run_headless(const testing_support::TempFolder& folder, const std::string& script,
                     ScriptGiven given, const std::string& options, const std::string& output) {
    folder.write_file("script.txt", std::vector<std::uint8_t>(script.begin(), script.end()));
    // The cd comes first so that the relative names after it fall in the folder. The options and
    // the output go in unquoted, for the shell to split and redirect.
    const std::string command =
        "cd " + testing_support::shell_quoted(folder.path()) + " && " +
        testing_support::headless_command(TRELUNAX_HEADLESS_PATH) + " " + options + " " +
        (given == ScriptGiven::as_file_name ? "script.txt" : "< script.txt") + " " + output +
        " 2> errors.txt";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
            lines_of(read_text(folder.path() / "events.txt")),
            read_text(folder.path() / "errors.txt")};
}

int start_headless(const testing_support::TempFolder& folder, const std::string& script) {
    folder.write_file("script.txt", std::vector<std::uint8_t>(script.begin(), script.end()));
    const std::string events = (folder.path() / "events.txt").string();
    const std::string script_file = (folder.path() / "script.txt").string();
    // No shell stands between: the process id is the program's own once execl succeeds.
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(events.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDOUT_FILENO);
        // _exit leaves without running the parent's exit handlers or flushing its copied buffers.
        if (::chdir(folder.path().c_str()) != 0) ::_exit(127);
        ::execl(TRELUNAX_HEADLESS_PATH, TRELUNAX_HEADLESS_PATH, script_file.c_str(), nullptr);
        ::_exit(127);
    }
    return child;
}

int wait_for(int process) {
    int status = 0;
    ::waitpid(process, &status, 0);
    return status;
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace headless_tests
