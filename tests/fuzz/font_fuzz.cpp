// Font files of any bytes and any length through the whole program: start-up loads the
// file, editor mode writes every code from 32 to 255 and fills a rectangle, the pattern
// grows, and Esc ends the growth. The font table must hold the file's first 4096 bytes, every
// cell must show its glyph as those bytes give it (rows past the end of a short file without
// pixels), and the run must reach the help and exit screen without a failure or a fatal
// report. The run stops there: that screen is drawn in the display's own font, whatever the
// file holds, and how it ends is the keys target's to judge.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>

#include "platform/program.h"
#include "state/program_state.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/reliability/key_feed.h"
#include "tests/reliability/program_watch.h"
#include "tests/support/font_fixture.h"
#include "tests/support/test_host.h"

namespace {

constexpr std::size_t font_table_bytes = 4096;
constexpr std::int64_t passes_after_editor = 200;
constexpr platform::Microseconds longest_run_us = 5 * platform::microseconds_per_second;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reliability::WatchedRun run;
    run.font.assign(data, data + size);
    run.expected_table = std::vector<std::uint8_t>(data, data + std::min(size, font_table_bytes));
    run.on_service_call = reliability::type_every_code_then_end(passes_after_editor);
    run.check_interval = fuzzing::watch_interval_calls;
    bool reached_help = false;
    run.once_when([] { return state::program_state().activity == state::Activity::help; },
                  [&reached_help] {
                      reached_help = true;
                      throw platform::ProgramEnd{testing_support::stopped_by_test};
                  });
    run.run(longest_run_us);
    std::vector<std::string> problems = run.problems({});
    if (!reached_help) problems.push_back("the run did not reach the help and exit screen");
    if (state::program_state().failure_route.handling)
        problems.push_back("a failure took the route to the help screen");
    fuzzing::fail_on(problems);
    return 0;
}
