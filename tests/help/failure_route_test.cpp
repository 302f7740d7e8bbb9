/*
 * Runs the whole program with failures raised at chosen moments and checks where each one leads.
 * Every test registers pairs of condition and action on a ProgramRun, calls run(), and then
 * inspects the program state, the screen and what the host recorded. A first failure after arming
 * shows the help screen and sets the handling flag; a failure while that flag is set, or before
 * arming, ends in the fatal report with status 1.
 */
#include <gtest/gtest.h>

#include <new>

#include "platform/machine.h"
#include "state/program_state.h"
#include "tests/help/text_page.h"
#include "tests/support/program_run.h"

namespace {

using platform::FailureNumber;
using testing_support::in_fatal_report_wait;
using testing_support::in_help_wait;
using testing_support::ProgramRun;
using testing_support::put_key;
using testing_support::raise_failure;
using testing_support::shows_text_page;

const platform::KeyString esc = platform::character_key(platform::code::esc);
const platform::KeyString any_key = platform::character_key('x');
constexpr std::int64_t esc_pass = 5;
constexpr int middle_text_row = 12;
constexpr std::string_view fatal_prompt = "Press any key to end.";

bool in_help() {
    return state::program_state().activity == state::Activity::help;
}
bool handling() {
    return state::program_state().failure_route.handling;
}

// Entering help by key leaves the handling flag clear, so the failure raised afterwards is the
// first one.
void esc_after_a_few_passes(ProgramRun& program) {
    program.once_when([] { return state::program_state().passes == esc_pass; }, put_key(esc));
}

// Call this after the run has ended: it reads the host's records and the page still on the
// adapter. The end status is checked twice, as returned by run() and as the host received it, and
// exactly one fatal message is expected.
void expect_fatal_report(const ProgramRun& program, int status, const std::string& message) {
    EXPECT_EQ(status, 1);
    EXPECT_EQ(program.host.end_statuses, std::vector<int>{1});
    EXPECT_EQ(program.host.fatal_messages, std::vector<std::string>{message});
    // A page of its own, grey on black, whatever the screen showed before.
    EXPECT_TRUE(shows_text_page(platform::machine().adapter,
                                {{message, testing_support::light_grey_rgb},
                                 {fatal_prompt, testing_support::light_grey_rgb}},
                                testing_support::black_rgb));
}

struct HelpFailurePoint {
    const char* name;
    std::function<bool()> condition;
};

TEST(FailureRoute, AFailureInTheHelpScreenEnteredByEscShowsItAgainFromTheTop) {
    const HelpFailurePoint points[] = {
        {"at its mode set", in_help},
        {"halfway through the text",
         [] { return in_help() && platform::machine().text.row == middle_text_row; }},
        {"in the wait for a key", in_help_wait},
    };
    for (const HelpFailurePoint& point : points) {
        SCOPED_TRACE(point.name);
        ProgramRun program;
        esc_after_a_few_passes(program);
        // This condition holds again when help is shown the second time, so the action must fire
        // just once, or the second showing would fail too.
        program.once_when(point.condition, raise_failure(FailureNumber::out_of_memory));
        // The key waits for the handling flag. Without that test it could end the first showing
        // before the failure is raised in the wait.
        program.once_when([] { return in_help_wait() && handling(); }, put_key(any_key));
        EXPECT_EQ(program.run(), 0);
        EXPECT_EQ(program.host.end_statuses, std::vector<int>{0});
        EXPECT_TRUE(program.host.fatal_messages.empty());
        EXPECT_TRUE(handling());
        // Still 5, the pass at which Esc came: growth did not go on after the failure.
        EXPECT_EQ(state::program_state().passes, esc_pass);
        EXPECT_TRUE(shows_text_page(platform::machine().adapter, testing_support::help_page_rows(),
                                    testing_support::blue_rgb));
    }
}

TEST(FailureRoute, AFailureWhileOneIsHandledEndsInTheFatalReport) {
    {
        SCOPED_TRACE("help entered by Esc, failing twice");
        ProgramRun program;
        esc_after_a_few_passes(program);
        // The handling flag tells the two showings of help apart: clear in the first, set in the
        // second. Each thus gets its own failure, and the message expected below is that of the
        // second.
        program.once_when([] { return in_help_wait() && !handling(); },
                          raise_failure(FailureNumber::out_of_memory));
        program.once_when([] { return in_help_wait() && handling(); },
                          raise_failure(FailureNumber::illegal_function_call));
        program.once_when([&program] { return in_fatal_report_wait(program.host); },
                          put_key(any_key));
        // The program is passed by reference and run() finishes before the function body starts,
        // so the checks see the finished run.
        expect_fatal_report(program, program.run(), "Failure 5: Illegal function call");
    }
    {
        SCOPED_TRACE("help entered by the missing font folder, failing once");
        ProgramRun program;
        // The missing folder is itself the first failure, so help is entered with the handling
        // flag already set and one more failure is enough for the fatal report.
        program.font_file = false;
        program.once_when(in_help_wait, raise_failure(FailureNumber::out_of_string_space));
        program.once_when([&program] { return in_fatal_report_wait(program.host); },
                          put_key(any_key));
        expect_fatal_report(program, program.run(), "Failure 14: Out of string space");
    }
}

TEST(FailureRoute, AFailureBeforeArmingEndsInTheFatalReport) {
    // Start-up's first calls: the mode set, the blue box, the circle, the flood fill.
    for (const long service_call : {1L, 3L}) {
        SCOPED_TRACE("at service call " + std::to_string(service_call));
        ProgramRun program;
        program.once_when(
            [&program, service_call] { return program.host.service_calls == service_call; },
            raise_failure(FailureNumber::out_of_memory));
        // The fatal report waits for a key too, so the run needs this one to end.
        program.once_when([&program] { return in_fatal_report_wait(program.host); },
                          put_key(any_key));
        expect_fatal_report(program, program.run(), "Failure 7: Out of memory");
        EXPECT_FALSE(state::program_state().failure_route.armed);
        // No start time for help means that the help screen was never entered on the way to the
        // report.
        EXPECT_FALSE(program.help_began_us);
    }
}

}  // namespace

namespace {

// The exception here is the standard library's, not a platform::Failure, and it must take the same
// route: help is shown, the flag is set and the program ends with status 0.
TEST(FailureRoute, MemoryExhaustedWhileGrowingLeadsToTheHelpScreen) {
    ProgramRun program;
    program.once_when([] { return state::program_state().passes == 10; },
                      [] { throw std::bad_alloc(); });
    program.once_when(in_help_wait, put_key(" "));
    EXPECT_EQ(program.run(), 0);
    EXPECT_TRUE(program.host.fatal_messages.empty());
    EXPECT_TRUE(state::program_state().failure_route.handling);
    EXPECT_EQ(state::program_state().passes, 10);
}

}  // namespace
