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
#include "tests/reliability/watched_host.h"
#include "tests/support/font_fixture.h"

namespace {

constexpr std::size_t font_table_bytes = 4096;
constexpr std::int64_t passes_after_editor = 200;
constexpr platform::Microseconds longest_run_us = 5 * platform::microseconds_per_second;

std::vector<std::uint8_t> help_page;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::write_font_file(testing_support::patterned_font());
    help_page = reliability::help_page_picture(fuzzing::working_folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::write_font_file({data, size});
    std::vector<std::uint8_t> table(data, data + std::min(size, font_table_bytes));
    platform::headless::Script script;
    script.stop_us = longest_run_us;
    const std::int32_t clock_cs = script.clock_cs;
    std::ostream no_events(nullptr);
    reliability::ProgramWatch watch(std::move(table));
    reliability::WatchedHost host(std::move(script), no_events, watch, fuzzing::working_folder());
    host.on_service_call = reliability::type_every_code_then_end(passes_after_editor);
    const int status = reliability::run_watched(host, watch, clock_cs);
    std::vector<std::string> problems = watch.problems();
    for (const std::string& problem : reliability::end_problems(host, status, help_page))
        problems.push_back(problem);
    if (status != 0) problems.push_back("the run did not end");
    fuzzing::fail_on(problems);
    return 0;
}
