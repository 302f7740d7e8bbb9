// The runs the window keeps as they go: a run cut short anywhere (a torn last line) reads back
// as its tape up to its last mark, a finished one to its stop; the folder keeps the last runs
// within its bounds and tells the last one not done with.
#include "platform/window/kept_runs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/tape/script_file.h"
#include "tests/support/font_fixture.h"

namespace platform::window {
namespace {

using testing_support::TempFolder;

constexpr Microseconds ms = 1000;
constexpr std::int32_t clock_cs = 10 * 3600 * 100;

std::tm a_local_time(int second) {
    std::tm time{};
    time.tm_year = 2027 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 4;
    time.tm_hour = 13;
    time.tm_sec = second;
    return time;
}

KeptRun started(const std::filesystem::path& folder, int second = 0) {
    std::string reason;
    std::optional<KeptRun> run = KeptRun::start(folder, a_local_time(second), clock_cs, reason);
    if (!run) throw std::runtime_error("no kept run: " + reason);
    return std::move(*run);
}

// The keys and holds of a tape, holds of no time (the marks) left out, as (time, key or hold).
std::vector<std::pair<Microseconds, std::string>> played(const tape::Tape& tape) {
    std::vector<std::pair<Microseconds, std::string>> lines;
    for (const tape::TapeEvent& event : tape.events) {
        if (event.kind == tape::EventKind::hold && event.held_us == 0) continue;
        lines.emplace_back(event.at_us, event.kind == tape::EventKind::key
                                            ? event.key.string()
                                            : "hold " + std::to_string(event.held_us));
    }
    return lines;
}

// A key, then one that came during a key wait passed in one go (put at its end only after
// it), a Pause, a mark of the time reached, and the power gone in the middle of a line.
TEST(KeptRuns, ARunCutShortReadsBackAsItsTapeToItsLastMark) {
    const TempFolder folder;
    KeptRun kept = started(folder.path());
    tape::RunTape run(clock_cs);
    run.key("+", 100 * ms);
    EXPECT_TRUE(kept.keep_up(run, 100 * ms));
    const std::size_t mark = run.mark();
    run.key("a", 150 * ms);
    EXPECT_TRUE(kept.keep_up(run, 150 * ms));
    run.came_at(mark, 900 * ms);
    run.hold(300 * ms, 2600 * ms);
    EXPECT_TRUE(kept.keep_up(run, 2600 * ms));
    EXPECT_TRUE(kept.keep_up(run, 3700 * ms));
    EXPECT_TRUE(kept.keep_up(run, 3900 * ms)) << "no mark this soon";
    std::ofstream(kept.file(), std::ios::app | std::ios::binary) << "at 3.95 key Ent";

    EXPECT_EQ(last_run_not_ended(folder.path()), kept.file());
    const tape::Tape read = tape::read_tape_file(kept.file());
    EXPECT_EQ(read.clock_cs, clock_cs);
    const std::vector<std::pair<Microseconds, std::string>> expected = {
        {100 * ms, "+"}, {900 * ms, "a"}, {2600 * ms, "hold 300000"}};
    EXPECT_EQ(played(read), expected);
    EXPECT_EQ(read.end_us, 3700 * ms + 1) << "to the last mark";
}

// Closed, a run keeps its every line and its stop, and can be gone on with; ended through the
// help screen, or gone on with, it is done with.
TEST(KeptRuns, AFinishedRunHasItsStopAndOnlyTheProgramsEndIsDoneWith) {
    const TempFolder folder;
    tape::RunTape run(clock_cs);
    run.key("\r", 500 * ms);
    KeptRun closed = started(folder.path(), 1);
    EXPECT_TRUE(closed.finish(run, 500 * ms, RunEnd::window_closed));
    const tape::Tape read = tape::read_tape_file(closed.file());
    EXPECT_EQ(played(read), (std::vector<std::pair<Microseconds, std::string>>{{500 * ms, "\r"}}));
    EXPECT_EQ(read.end_us, 500 * ms + 1);

    KeptRun ended = started(folder.path(), 2);
    std::filesystem::last_write_time(
        closed.file(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_TRUE(ended.finish(run, 700 * ms, RunEnd::program_ended));
    EXPECT_FALSE(std::filesystem::exists(ended.file()));
    const std::filesystem::path ended_file = folder.path() / "run-20270104-130002.ended.tape";
    EXPECT_EQ(tape::read_tape_file(ended_file).end_us, 700 * ms + 1);
    EXPECT_EQ(last_run_not_ended(folder.path()), closed.file()) << "the last not done with";

    EXPECT_TRUE(mark_ended(closed.file()));
    EXPECT_EQ(last_run_not_ended(folder.path()), std::nullopt);
}

// A run begun in the same second takes the next name.
TEST(KeptRuns, RunsOfOneSecondTakeNamesOfTheirOwn) {
    const TempFolder folder;
    const KeptRun first = started(folder.path(), 3);
    const KeptRun second = started(folder.path(), 3);
    EXPECT_EQ(first.file().filename(), "run-20270104-130003.tape");
    EXPECT_EQ(second.file().filename(), "run-20270104-130003-2.tape");
}

// The newest runs stay, the run under way among them, up to the count and the bytes; from
// the first that does not fit on, the older go. Other files stay.
TEST(KeptRuns, TheFolderKeepsTheLastRunsWithinItsCountAndSize) {
    const auto now = std::filesystem::file_time_type::clock::now();
    const auto old_run = [now](const TempFolder& in, const std::string& name, int hours_ago,
                               std::uintmax_t bytes) {
        const std::filesystem::path file = in.path() / name;
        std::ofstream(file) << "tape 1\n";
        std::filesystem::resize_file(file, bytes);  // sparse: no disk to speak of
        std::filesystem::last_write_time(file, now - std::chrono::hours(hours_ago));
        return file;
    };
    const TempFolder folder;
    std::vector<std::filesystem::path> by_age;  // the newest first, some done with
    for (int i = 0; i < 12; ++i)
        by_age.push_back(old_run(
            folder, "run-" + std::to_string(i) + (i % 3 ? ".ended" : "") + ".tape", i + 1, 100));
    std::ofstream(folder.path() / "notes.txt") << "mine";
    const KeptRun current = started(folder.path());
    for (std::size_t i = 0; i < by_age.size(); ++i)
        EXPECT_EQ(std::filesystem::exists(by_age[i]), i < most_kept_runs - 1) << by_age[i];
    EXPECT_TRUE(std::filesystem::exists(current.file()));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "notes.txt"));
    EXPECT_EQ(last_run_not_ended(folder.path()), current.file());

    const TempFolder sized;
    const std::uintmax_t mb = 1024 * 1024;
    const auto big_new = old_run(sized, "run-a.tape", 1, 30 * mb);
    const auto big_old = old_run(sized, "run-b.tape", 2, 40 * mb);
    const auto small_older = old_run(sized, "run-c.tape", 3, 1);
    const KeptRun sized_current = started(sized.path());
    EXPECT_TRUE(std::filesystem::exists(big_new));
    EXPECT_FALSE(std::filesystem::exists(big_old)) << "30 + 40 MB is more than the folder keeps";
    EXPECT_FALSE(std::filesystem::exists(small_older)) << "older than one that went";
}

}  // namespace
}  // namespace platform::window
