// The clock going back: the machine's clock is virtual, and the only backward step its
// reading ever takes is at midnight, back to 0. Editor mode open across it: the bar goes on
// blinking in phases of a tenth of a second, and the key pressed after it is taken.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "state/program_state.h"
#include "tests/reliability/blink_watch.h"
#include "tests/reliability/program_watch.h"

namespace {

using platform::character_key;
using platform::Microseconds;

constexpr std::int32_t second_before_midnight_cs = 86399 * 100;
constexpr Microseconds key_at_us = 3'000'000;
constexpr Microseconds leave_at_us = 3'500'000;
constexpr Microseconds end_at_us = 4'000'000;

TEST(ClockGoingBack, TheBarBlinksOnAcrossMidnightAndTheNextKeyIsTaken) {
    reliability::WatchedRun run;
    reliability::BlinkWatch blink;
    run.clock_cs = second_before_midnight_cs;
    run.key_after_pass(1, character_key(platform::code::enter));
    // Keys put here rather than by the script, so that the blink watch knows of them.
    std::vector<std::pair<Microseconds, platform::KeyString>> keys = {
        {end_at_us, " "},
        {end_at_us, character_key(platform::code::esc)},
        {leave_at_us, character_key(platform::code::esc)},
        {key_at_us, "M"}};
    run.on_service_call = [&] {
        blink.on_service_call();
        while (!keys.empty() && platform::machine().now_us >= keys.back().first) {
            platform::machine().keys.push(keys.back().second);
            keys.pop_back();
        }
        blink.keys_put();
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.watch().problems(), std::vector<std::string>{});
    EXPECT_EQ(blink.problems(), std::vector<std::string>{});
    EXPECT_EQ(blink.midnight_phases_judged(), 1);
    // Three seconds of blinking, ten phases a second, less the phases cut by keys.
    EXPECT_GE(blink.phases_judged(), 25);
    EXPECT_EQ(state::program_state().cells.value(30, 40), 'M' - 32);
    EXPECT_EQ(state::program_state().cursor, (state::CellPosition{30, 41}));
}

}  // namespace
