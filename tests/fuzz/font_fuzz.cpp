// Font files of any bytes and any length through the whole program: start-up loads the
// file, editor mode writes every code from 32 to 255 and fills a rectangle, the pattern
// grows, and Esc ends the run. The font table must hold the file's first 4096 bytes, every
// cell must show its glyph as those bytes give it (rows past the end of a short file without
// pixels), and the run must end with status 0 on the help and exit screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>

#include "platform/headless/script.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/reliability/key_feed.h"
#include "tests/reliability/program_watch.h"
#include "tests/support/font_fixture.h"

namespace {

constexpr std::size_t font_table_bytes = 4096;
constexpr std::int64_t passes_after_editor = 200;
constexpr platform::Microseconds longest_run_us = 5 * platform::microseconds_per_second;

std::vector<std::uint8_t> help_page;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    help_page = reliability::reference_help_page();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reliability::WatchedRun run;
    run.font.assign(data, data + size);
    run.expected_table = std::vector<std::uint8_t>(data, data + std::min(size, font_table_bytes));
    run.on_service_call = reliability::type_every_code_then_end(passes_after_editor);
    run.check_interval = fuzzing::watch_interval_calls;
    const int status = run.run(longest_run_us);
    std::vector<std::string> problems = run.problems(help_page);
    if (status != 0) problems.push_back("the run did not end");
    fuzzing::fail_on(problems);
    return 0;
}
