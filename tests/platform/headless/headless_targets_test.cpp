// What the headless runner does with the files it is told to write, and with its own output.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/headless/headless_run.h"
#include "tests/support/font_fixture.h"
#include "tests/support/gif_frames.h"

namespace {

namespace fs = std::filesystem;
using namespace headless_tests;
using testing_support::TempFolder;

class HeadlessTargets : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.write_file("fonty/kamenic8.fon", testing_support::patterned_font());
    }
    TempFolder folder;
};

// A socket bound at the path and closed again: the node stays.
bool make_socket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// A target that is there and is not a regular file keeps what it is: the action ends the run
// as any that cannot be written does, and nothing is written beside it.
TEST_F(HeadlessTargets, ATargetThatIsNotARegularFileIsRefusedBeforeAnythingIsWritten) {
    struct Target {
        const char* name;
        fs::file_type type;
        const char* message;
    };
    const fs::path place = folder.path() / "place";
    fs::create_directory(place);
    std::vector<Target> targets = {
        {"fifo", fs::file_type::fifo, "Not a regular file (a FIFO)"},
        {"socket", fs::file_type::socket, "Not a regular file (a socket)"},
        {"folder", fs::file_type::directory, "Is a directory"}};
    ASSERT_EQ(::mkfifo((place / "fifo").c_str(), 0600), 0);
    ASSERT_TRUE(make_socket(place / "socket"));
    fs::create_directory(place / "folder");
    // The node of the null device, made here: only where the system lets this user make one.
    if (::mknod((place / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        targets.push_back({"device", fs::file_type::character, "Not a regular file (a device)"});
    else
        std::cerr << "no device node could be made here; that case is not run\n";
    const std::vector<std::string> before = names_in(place);
    for (const Target& target : targets) {
        for (const std::string action : {"shot", "dump", "record"}) {
            SCOPED_TRACE(action + " " + target.name);
            const std::string file = std::string("place/") + target.name;
            const Outcome outcome = run_headless(folder, "at 0.5 " + action + " " + file + "\n");
            EXPECT_EQ(outcome.status, 3);
            ASSERT_FALSE(outcome.events.empty());
            EXPECT_EQ(outcome.events.back(), R"({"t":0.5,"event":"error","action":")" + action +
                                                 R"(","file":")" + file + R"(","message":")" +
                                                 target.message + R"("})");
            EXPECT_EQ(fs::symlink_status(folder.path() / file).type(), target.type);
            EXPECT_EQ(names_in(place), before);
        }
    }
}

// The link in the target's place is replaced; the file it names, elsewhere, is left alone.
TEST_F(HeadlessTargets, ASymbolicLinkIsReplacedItselfAndWhatItNamesIsLeftAlone) {
    TempFolder elsewhere;
    elsewhere.write_file("kept", {'o', 'l', 'd'});
    for (const std::string action : {"shot", "dump", "record"}) {
        SCOPED_TRACE(action);
        const fs::path link = folder.path() / ("link-" + action);
        fs::create_symlink(elsewhere.path() / "kept", link);
        const Outcome outcome =
            run_headless(folder, "at 0.5 " + action + " link-" + action + "\nstop 1\n");
        EXPECT_EQ(outcome.status, 124) << outcome.errors;
        EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::regular);
        EXPECT_GT(fs::file_size(link), 3u);
        EXPECT_EQ(read_text(elsewhere.path() / "kept"), "old");
    }
}

// A run ended from outside has told what happened until then and finished its recording,
// then ends as the request asked; what it leaves is only what it finished. A request sent
// twice at once (to the process and to its group) is one request.
TEST_F(HeadlessTargets, ARunAskedToEndFinishesItsRecordingAndHasWrittenItsEvents) {
    using namespace std::chrono_literals;
    const std::pair<int, int> requests[] = {{SIGTERM, 1}, {SIGINT, 1}, {SIGHUP, 1}, {SIGTERM, 2}};
    for (const auto& [request, times] : requests) {
        SCOPED_TRACE(testing::Message() << strsignal(request) << " " << times << " times");
        for (const char* name : {"take.gif", "events.txt"}) fs::remove(folder.path() / name);
        // Days of virtual time: far longer than the test waits.
        const int process = start_headless(folder, "at 0 record take.gif\nstop 1000000\n");
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (read_text(folder.path() / "events.txt").empty() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        const std::string written = read_text(folder.path() / "events.txt");
        // Sent apart enough that the system delivers each, not one for both.
        for (int sent = 0; sent < times; ++sent) {
            if (sent > 0) std::this_thread::sleep_for(2ms);
            ::kill(process, request);
        }
        const int status = wait_for(process);
        EXPECT_EQ(written, "{\"t\":0,\"event\":\"mode\",\"mode\":\"640x480\"}\n");
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), request);
        EXPECT_FALSE(testing_support::decode_gif_file(folder.path() / "take.gif").frames.empty());
        EXPECT_EQ(names_in(folder.path()),
                  (std::vector<std::string>{"events.txt", "fonty", "script.txt", "take.gif"}));
    }
}

// Standard output full or closed: the run ends at once with its own status and one line,
// an open recording finished; a file opened meanwhile never takes the events' place.
TEST_F(HeadlessTargets, EventsThatCannotBeWrittenEndTheRunWithStatus3AndOneLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"> /dev/full", "No space left on device"},
        {">&-", "Bad file descriptor"},
    };
    for (const auto& [output, reason] : cases) {
        SCOPED_TRACE(output);
        const Outcome outcome =
            run_headless(folder, "at 0 record take.gif\nat 0 shot a.png\nstop 1\n",
                         ScriptGiven::on_standard_input, "", output);
        EXPECT_EQ(outcome.status, 3);
        EXPECT_EQ(outcome.errors,
                  std::string("trelunax-headless: cannot write the events to standard output: ") +
                      reason + "\n");
        for (const std::string& name : names_in(folder.path()))
            EXPECT_FALSE(name.ends_with(".part")) << name;
        if (fs::exists(folder.path() / "a.png")) {
            EXPECT_EQ(read_text(folder.path() / "a.png").substr(1, 3), "PNG");
        }
    }
}

}  // namespace
