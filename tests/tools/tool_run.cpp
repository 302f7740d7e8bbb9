/*
 * Runs a program in a child process, throws away its standard output and collects its standard
 * error through a pipe. The parent reads the pipe to its end before it waits for the child, so a
 * child that writes more than the pipe holds cannot block forever.
 */
#include "tests/tools/tool_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace tools_tests {

ToolRun run_tool(const std::filesystem::path& program, const std::filesystem::path& working_folder,
                 const std::vector<std::string>& arguments) {
    int errors[2];
    if (::pipe(errors) != 0) throw std::runtime_error("pipe failed");
    // execv wants writable, null-terminated strings, hence the copies. They are made before the
    // fork, leaving the child little to do but system calls.
    std::vector<char*> argv;
    std::string name = program.string();
    argv.push_back(name.data());
    std::vector<std::string> copies = arguments;
    for (auto& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(errors[1], STDERR_FILENO);
        ::close(errors[0]);
        // The folder changes before execv, so a relative program path is looked up from there.
        // Failure of either gives status 127, and _exit leaves the parent's copied stdio buffers
        // unflushed.
        if (::chdir(working_folder.c_str()) != 0) ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(errors[1]);
    ToolRun run{-1, {}};
    char buffer[4096];
    for (ssize_t got; (got = ::read(errors[0], buffer, sizeof buffer)) > 0;)
        run.errors.append(buffer, static_cast<std::size_t>(got));
    ::close(errors[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
    return run;
}

}  // namespace tools_tests
