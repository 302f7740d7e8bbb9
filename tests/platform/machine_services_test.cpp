/*
 * Checks what a program gets from the machine: random numbers, keys, clock, tones, characters,
 * files and its end. Calls act on the one machine behind machine(), and what goes outward lands in
 * lists of the test host, so a test compares both sides. Time is a count of microseconds moved by
 * what is spent or waited, so exact moments can be expected. File tests must set the working
 * folder before they open anything.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/machine.h"
#include "platform/program.h"
#include "platform/services.h"
#include "tests/support/font_fixture.h"
#include "tests/support/other_user.h"
#include "tests/support/test_host.h"

namespace {

using platform::machine;

class MachineServices : public ::testing::Test {
  protected:
    // The tests count on a fresh start: random numbers from the first, an empty key buffer and a
    // time of 0.
    void SetUp() override { testing_support::start_test_machine(host); }
    testing_support::TestHost host;
};

TEST_F(MachineServices, RandomIsTheOneFixedSequence) {
    EXPECT_FLOAT_EQ(platform::random(), 0.7055475f);
    EXPECT_FLOAT_EQ(platform::random(), 0.5334240f);
    EXPECT_FLOAT_EQ(platform::random(), 0.5795186f);
    // An independent computation of the generator, far along.
    std::uint64_t state = 327680;
    // Three steps pass over the draws checked above, so that both generators stand at the same
    // place. Both factors are below 2^24, so 64 bits hold the product.
    for (int i = 0; i < 3; ++i) state = (state * 16598013 + 12820163) % (1 << 24);
    for (int i = 0; i < 100000; ++i) {
        state = (state * 16598013 + 12820163) % (1 << 24);
        const float u = platform::random();
        // Exact equality holds: a state below 2^24 fits a float's 24 significant bits, and
        // dividing by a power of two loses nothing.
        ASSERT_EQ(u, static_cast<float>(state) / (1 << 24));
        ASSERT_LT(u, 1.0f);
    }
}

TEST_F(MachineServices, KeyReadTakesOneKeyAndCostsItsTime) {
    EXPECT_EQ(platform::key_read(), "");
    EXPECT_EQ(machine().now_us, platform::key_read_cost_us);
    machine().keys.push("a");
    machine().keys.push(platform::extended_key(platform::scan::f1));
    EXPECT_EQ(platform::key_read(), "a");
    // The length is given because F1 starts with a zero byte, at which a plain literal would end.
    EXPECT_EQ(platform::key_read(), std::string("\0;", 2));
    EXPECT_EQ(platform::key_read(), "");
}

TEST_F(MachineServices, KeyBufferKeepsFifteenKeysAndDropsTheRest) {
    // The sixteenth key would be 'P'. Reading back 'A' to 'O' shows that the oldest keys stay and
    // later ones are dropped, not the other way round.
    for (int i = 0; i < 1000; ++i)
        machine().keys.push(platform::character_key(static_cast<unsigned char>('A' + i % 26)));
    EXPECT_EQ(machine().keys.size(), platform::key_buffer_capacity);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(platform::key_read(),
                  platform::character_key(static_cast<unsigned char>('A' + i)));
    EXPECT_EQ(platform::key_read(), "");
}

TEST_F(MachineServices, ClockCountsWholeHundredthsFromTheTimeOfDayAndWrapsAtMidnight) {
    platform::start_machine({host, platform::centiseconds_per_day - 5});  // 23:59:59.95
    EXPECT_FLOAT_EQ(platform::clock(), 86399.95f);
    platform::spend_machine_time(9999);  // not yet a whole hundredth
    EXPECT_FLOAT_EQ(platform::clock(), 86399.95f);
    platform::spend_machine_time(1);
    EXPECT_FLOAT_EQ(platform::clock(), 86399.96f);
    // Four hundredths of the day are left, and 40000 us are just that many, so the clock reads
    // exactly 0.
    platform::spend_machine_time(40'000);
    EXPECT_EQ(platform::clock(), 0.0f);
    platform::spend_machine_time(1'230'000);
    EXPECT_FLOAT_EQ(platform::clock(), 1.23f);
    // Time the machine was held still still passes for the clock.
    machine().held_us += 2'005'000;
    // 1.23 s and the 2.005 s held make 3.235 s, shown as 3.23. The 5 ms left over are not lost:
    // with the 5000 us spent next they complete 3.24.
    EXPECT_FLOAT_EQ(platform::clock(), 3.23f);
    platform::spend_machine_time(5'000);
    EXPECT_FLOAT_EQ(platform::clock(), 3.24f);
    // A hold counts at once, at the call it came in.
    platform::hold_machine(1'000'000);
    EXPECT_FLOAT_EQ(platform::clock(), 4.24f);
    // As many of the longest holds a tape may have (a billion seconds, 11574 days and 6400 s)
    // as would count past 2^63 microseconds: the time of day goes on as the holds say,
    // 10000 times 6400 s being 740 days and 64000 s.
    for (int i = 0; i < 10'000; ++i) platform::hold_machine(1'000'000'000LL * 1'000'000);
    EXPECT_FLOAT_EQ(platform::clock(), 64004.24f);
}

TEST_F(MachineServices, ToneWaitsOnlyForAnEarlierToneStillSounding) {
    platform::tone(37, 1.0f);
    EXPECT_EQ(machine().now_us, 0);
    const auto tick_us =
        static_cast<platform::Microseconds>(std::llround(platform::clock_tick_s * 1e6));
    platform::spend_machine_time(10'000);
    // The first tone lasts one tick from 0, so this call waits from 10000 us to the end of that
    // tick, then returns while its own two ticks sound.
    platform::tone(440, 2.0f);
    EXPECT_EQ(machine().now_us, tick_us);
    // The second tone ends at three ticks and the time is now four, so the third starts without a
    // wait.
    platform::spend_machine_time(3 * tick_us);
    platform::tone(37, 1.0f);
    EXPECT_EQ(machine().now_us, 4 * tick_us);
    ASSERT_EQ(host.tones.size(), 3u);
    EXPECT_EQ(host.tones[1].at_us, tick_us);
    EXPECT_EQ(host.tones[1].frequency_hz, 440);
    EXPECT_THROW(platform::tone(36, 1.0f), platform::Failure);
}

TEST_F(MachineServices, CharacterOfCodesAboveTwoFiftyFiveIsAFailure) {
    EXPECT_EQ(platform::character(255), "\xFF");
    EXPECT_EQ(platform::character(0), std::string(1, '\0'));
    // Caught by hand because the failure's number matters. FAIL returns from the test, so a call
    // that does not throw cannot pass.
    try {
        platform::character(256);
        FAIL() << "no failure";
    } catch (const platform::Failure& failure) {
        EXPECT_EQ(failure.number(), platform::FailureNumber::illegal_function_call);
    }
}

TEST_F(MachineServices, EndClosesFilesAndReportsTheStatus) {
    testing_support::TempFolder folder;
    folder.write_file("a.txt", {1, 2, 3});
    machine().working_folder = folder.path();
    // The handle is not kept, so closing the file is left to end_program. The name matches a.txt
    // whatever its case.
    platform::open_file("A.TXT");
    EXPECT_EQ(machine().files.count(), 1u);
    EXPECT_THROW(platform::end_program(), platform::ProgramEnd);
    EXPECT_EQ(machine().files.count(), 0u);
    EXPECT_EQ(host.end_statuses, std::vector<int>{0});
}

TEST_F(MachineServices, AReadThatEndsBeforeTheBytesAskedForIsToldToTheHost) {
    testing_support::TempFolder folder;
    folder.write_file("fonty/short.fon", {1, 2, 3});
    machine().working_folder = folder.path();
    const platform::FileHandle file = platform::open_file("FONTY\\SHORT.FON");
    std::vector<std::uint8_t> bytes(3);
    EXPECT_EQ(platform::read_file(file, bytes), 3u);  // all it asked for: nothing to tell
    EXPECT_TRUE(host.short_reads.empty());
    // The first read left the position at the end of the file, so asking for 16 bytes gets 0,
    // which is no failure.
    bytes.resize(16);
    EXPECT_EQ(platform::read_file(file, bytes), 0u);
    ASSERT_EQ(host.short_reads.size(), 1u);
    EXPECT_EQ(host.short_reads[0].path, folder.path() / "fonty/short.fon");
    EXPECT_EQ(host.short_reads[0].asked_bytes, 16u);
    EXPECT_EQ(host.short_reads[0].got_bytes, 0u);
}

TEST_F(MachineServices, AFileThatCannotBeOpenedIsToldToTheHostWithItsPathAndWhy) {
    using platform::FailureNumber;
    testing_support::TempFolder folder;
    folder.write_file("Fonty/kamenic8.fon/inside", {});  // a folder where the file should be
    folder.write_file("empty/other", {});
    folder.write_file("plain", {});
    machine().working_folder = folder.path();
    using platform::FileProblem;
    struct Case {
        const char* dos_path;
        FailureNumber number;
        const char* path_told;
        std::string reason;
        FileProblem problem;
    };
    // Each row stops the lookup at a different point. The path told takes the disk's spelling of a
    // folder that was found, so EMPTY becomes empty and fonty becomes Fonty, while PLAIN, not a
    // folder, stays as asked.
    const Case cases[] = {
        {"none\\kamenic8.fon", FailureNumber::path_not_found, "none/kamenic8.fon",
         "there is no folder " + (folder.path() / "none").string(), FileProblem::no_folder},
        {"PLAIN\\kamenic8.fon", FailureNumber::path_not_found, "PLAIN/kamenic8.fon",
         (folder.path() / "plain").string() + " is not a folder", FileProblem::not_a_folder},
        {"EMPTY\\kamenic8.fon", FailureNumber::file_not_found, "empty/kamenic8.fon",
         "there is no such file", FileProblem::no_file},
        {"fonty\\kamenic8.fon", FailureNumber::path_file_access_error, "Fonty/kamenic8.fon",
         "it is not a regular file", FileProblem::not_a_file},
    };
    for (const auto& c : cases) {
        host.file_failures.clear();
        try {
            platform::open_file(c.dos_path);
            ADD_FAILURE() << c.dos_path << " opened";
        } catch (const platform::Failure& failure) {
            EXPECT_EQ(failure.number(), c.number) << c.dos_path;
        }
        ASSERT_EQ(host.file_failures.size(), 1u) << c.dos_path;
        const platform::FileFailure& told = host.file_failures.front();
        EXPECT_EQ(told.path, folder.path() / c.path_told);
        EXPECT_EQ(told.number, c.number);
        EXPECT_EQ(told.reason, c.reason);
        EXPECT_EQ(told.problem, c.problem) << c.dos_path;
    }
}

// A folder that may not be listed: a name in its own case still opens, any other is told as
// the folder that cannot be read, not as a file that is not there.
TEST_F(MachineServices, AFolderThatMayNotBeReadIsToldAsSuch) {
    // Problems are gathered as text and returned, to be checked outside the callback. The folder
    // is made inside it, so that it belongs to the user whose rights are tried.
    const auto problems = testing_support::problems_as_another_user([this]() {
        std::vector<std::string> found;
        testing_support::TempFolder folder;
        folder.write_file("closed/kamenic8.fon", {1});
        folder.write_file("passable/kamenic8.fon", {1});
        std::filesystem::permissions(folder.path() / "closed", std::filesystem::perms::none);
        // Execute without read lets a path pass through the folder but not list it. An exact name
        // needs no listing; one in another case can be matched only by listing.
        std::filesystem::permissions(folder.path() / "passable",
                                     std::filesystem::perms::owner_exec);
        machine().working_folder = folder.path();
        platform::close_file(platform::open_file("passable\\kamenic8.fon"));
        // The closed folder cannot even be entered, so an exact name fails too. PASSABLE is found
        // by listing its parent, but KAMENIC8.FON then needs the listing that is refused.
        const std::pair<const char*, const char*> cases[] = {
            {"closed\\kamenic8.fon", "closed"}, {"PASSABLE\\KAMENIC8.FON", "passable"}};
        for (const auto& [dos_path, unreadable] : cases) {
            host.file_failures.clear();
            try {
                platform::open_file(dos_path);
                found.push_back(std::string(dos_path) + " opened");
            } catch (const platform::Failure& failure) {
                if (failure.number() != platform::FailureNumber::permission_denied)
                    found.push_back(std::string(dos_path) + ": failure " +
                                    std::to_string(static_cast<int>(failure.number())));
            }
            const std::string reason = "cannot read the folder " +
                                       (folder.path() / unreadable).string() +
                                       ": Permission denied";
            if (host.file_failures.size() != 1 || host.file_failures[0].reason != reason ||
                host.file_failures[0].problem != platform::FileProblem::folder_unreadable)
                found.push_back(std::string(dos_path) + ": not told as " + reason);
        }
        return found;
    });
    // No value means the callback could not run as another user; an empty list means it ran and
    // found nothing wrong.
    if (!problems) GTEST_SKIP() << "root reads every folder, and cannot give up root here";
    EXPECT_EQ(*problems, std::vector<std::string>{});
}

}  // namespace
