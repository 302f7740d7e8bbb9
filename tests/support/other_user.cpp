/*
 * Runs a check in a forked child and carries its findings back through a pipe, one per line. The
 * exit status tells apart no findings, findings and rights that could not be dropped. The parent
 * drains the pipe, waits for the child, then rebuilds the list.
 */
#include "tests/support/other_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

namespace testing_support {
namespace {

constexpr uid_t nobody = 65534;
constexpr int found_problems = 1;
constexpr int cannot_drop_rights = 77;

}  // namespace

std::optional<std::vector<std::string>> problems_as_another_user(
    const std::function<std::vector<std::string>()>& check) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return std::vector<std::string>{"no pipe to the child"};
    // Output still buffered at the fork is copied into the child and could appear twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return std::vector<std::string>{"no child process"};
    if (child == 0) {
        ::close(pipe_ends[0]);
        // setuid comes last: without root the groups could no longer be changed.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(cannot_drop_rights);
        std::vector<std::string> problems;
        try {
            problems = check();
        } catch (const std::exception& error) {
            problems.push_back(std::string("exception: ") + error.what());
        }
        for (const std::string& problem : problems) {
            const std::string line = problem + "\n";
            if (::write(pipe_ends[1], line.data(), line.size()) < 0) break;
        }
        ::_exit(problems.empty() ? 0 : found_problems);
    }
    ::close(pipe_ends[1]);
    std::string told;
    char buffer[512];
    // Reading comes before waitpid, as a child with more to write than the pipe holds would block
    // and never exit.
    for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe_ends[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return std::vector<std::string>{"the child did not end by itself"};
    if (WEXITSTATUS(status) == cannot_drop_rights) return std::nullopt;
    std::vector<std::string> problems;
    for (std::size_t start = 0, end; (end = told.find('\n', start)) != told.npos; start = end + 1)
        problems.push_back(told.substr(start, end - start));
    // A failing status with no line received must not pass for an empty, good result.
    if (WEXITSTATUS(status) != 0 && problems.empty()) problems.push_back("the child failed");
    return problems;
}

}  // namespace testing_support
