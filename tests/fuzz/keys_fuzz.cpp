// Key sequences into the whole program on the headless host, editor mode included. Every
// run is bounded in machine time (keys in the first half second), so that many runs a second
// explore the keys rather than the growth between them. It must never crash or hang; the cell
// values, the cursor, position1 and the screen must stay right throughout; and a run that ends must
// end with status 0 on the help and exit screen, without a failure having been routed there.
//
// Input: one byte for the clock at start (below 128 noon, else around midnight), then for
// each key the time to wait before it and the key. A wait byte below 128 counts key reads
// (0.4 ms each), from 128 on 2 ms steps. A key byte of 0 followed by a scan code is
// that extended key, 1 followed by a code the one-character key of that code; any other
// byte picks one of the keys the program tells apart, so that most bytes mean something.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/keyboard/key_string.h"
#include "platform/machine.h"
#include "platform/tape/script.h"
#include "state/program_state.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/reliability/program_watch.h"
#include "tests/support/font_fixture.h"

namespace {

using platform::Microseconds;
using platform::headless::ActionKind;
using platform::headless::Script;
using platform::headless::Trigger;
using platform::headless::TriggerKind;

constexpr Microseconds us_per_ms = 1000;
constexpr Microseconds last_key_us = platform::microseconds_per_second / 2;
constexpr Microseconds run_on_after_last_key_us = 50 * us_per_ms;
constexpr std::uint8_t first_long_wait = 128;
constexpr Microseconds long_wait_step_us = 2 * us_per_ms;
constexpr std::uint8_t first_clock_near_midnight = 128;
constexpr std::int32_t near_midnight_cs = ((23 * 60 + 59) * 60 + 59) * 100 + 50;
constexpr std::int32_t clock_step_cs = 1;
constexpr std::uint8_t extended_prefix = 0;
constexpr std::uint8_t code_prefix = 1;

platform::KeyString chosen_key(std::uint8_t byte) {
    using platform::character_key;
    using platform::extended_key;
    namespace code = platform::code;
    namespace scan = platform::scan;
    static const std::vector<platform::KeyString> keys = {character_key(code::enter),
                                                          character_key(code::esc),
                                                          extended_key(scan::f1),
                                                          extended_key(scan::up),
                                                          extended_key(scan::down),
                                                          extended_key(scan::left),
                                                          extended_key(scan::right),
                                                          extended_key(scan::page_up),
                                                          extended_key(scan::page_down),
                                                          extended_key(scan::home),
                                                          extended_key(scan::end),
                                                          extended_key(scan::insert),
                                                          extended_key(scan::del),
                                                          "-",
                                                          "+",
                                                          character_key(code::backspace),
                                                          character_key(code::tab),
                                                          character_key(255),
                                                          character_key(254),
                                                          character_key(128),
                                                          "A",
                                                          "H",
                                                          " ",
                                                          extended_key(scan::f10)};
    return keys[byte % keys.size()];
}

Microseconds wait_of(std::uint8_t byte) {
    if (byte < first_long_wait) return byte * platform::key_read_cost_us;
    return (byte - first_long_wait) * long_wait_step_us;
}

std::int32_t clock_from(std::uint8_t byte) {
    if (byte < first_clock_near_midnight) return platform::noon_cs;
    return (near_midnight_cs + (byte - first_clock_near_midnight) * clock_step_cs) %
           platform::centiseconds_per_day;
}

Script script_from(const std::uint8_t* data, std::size_t size) {
    Script script;
    std::size_t at = 0;
    if (size > 0) script.clock_cs = clock_from(data[at++]);
    Microseconds t_us = 0;
    while (at + 1 < size) {
        t_us += wait_of(data[at++]);
        const std::uint8_t first = data[at++];
        platform::KeyString key = chosen_key(first);
        if (first == extended_prefix || first == code_prefix) {
            if (at == size) break;
            const std::uint8_t second = data[at++];
            key = first == extended_prefix ? platform::extended_key(second)
                                           : platform::character_key(second);
        }
        if (t_us > last_key_us) break;
        script.triggers.push_back(
            Trigger{TriggerKind::at_time, t_us, 0, {ActionKind::key, key, {}}});
    }
    script.stop_us = std::min(t_us, last_key_us) + run_on_after_last_key_us;
    return script;
}

const std::vector<std::uint8_t>& font() {
    static const std::vector<std::uint8_t> bytes = testing_support::patterned_font();
    return bytes;
}

std::vector<std::uint8_t> help_page;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    help_page = reliability::reference_help_page();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Script script = script_from(data, size);
    const std::int32_t clock_cs = script.clock_cs;
    platform::headless::HeadlessHost host(std::move(script), fuzzing::discarding_stream());
    reliability::WatchedRun run(host);
    run.clock_cs = clock_cs;
    run.font = font();
    run.check_interval = fuzzing::watch_interval_calls;
    run.run();
    std::vector<std::string> problems = run.problems(help_page);
    if (state::program_state().failure_route.handling)
        problems.push_back("a failure took the route to the help screen");
    fuzzing::fail_on(problems);
    return 0;
}
