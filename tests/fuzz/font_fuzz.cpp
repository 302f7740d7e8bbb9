// Font files of any bytes and any length through the whole program: start-up loads the
// file, editor mode writes every code from 32 to 255 and fills a rectangle, the pattern
// grows, and Esc ends the run. The font table must hold the file's first 4096 bytes, every
// cell must show its glyph as those bytes give it (rows past the end of a short file without
// pixels), and the run must end with status 0 on the help and exit screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>

#include "automaton/program_state.h"
#include "platform/headless/script.h"
#include "platform/keyboard/key_buffer.h"
#include "platform/machine.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/reliability/watched_host.h"
#include "tests/support/font_fixture.h"

namespace {

using platform::KeyString;

constexpr std::size_t font_table_bytes = 4096;
constexpr int first_typed_code = 32;
constexpr int last_typed_code = 255;
constexpr std::int64_t passes_after_editor = 200;
constexpr platform::Microseconds longest_run_us = 5 * platform::microseconds_per_second;

std::deque<KeyString> editor_keys() {
    std::deque<KeyString> keys{platform::character_key(platform::code::enter)};
    for (int code = first_typed_code; code <= last_typed_code; ++code)
        keys.push_back(platform::character_key(static_cast<unsigned char>(code)));
    keys.push_back(platform::extended_key(platform::scan::del));
    keys.push_back(platform::character_key(platform::code::esc));
    return keys;
}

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
    std::deque<KeyString> keys = editor_keys();
    std::optional<std::int64_t> end_after_pass;
    bool end_keys_put = false;
    host.on_service_call = [&] {
        platform::KeyBuffer& buffer = platform::machine().keys;
        while (!keys.empty() && buffer.size() < platform::key_buffer_capacity) {
            buffer.push(keys.front());
            keys.pop_front();
        }
        const automaton::ProgramState& s = automaton::state();
        // The keys all taken and editor mode left: let the pattern grow a while, then end.
        if (keys.empty() && !end_after_pass && s.activity == automaton::Activity::growing &&
            s.passes > 1)
            end_after_pass = s.passes + passes_after_editor;
        if (end_after_pass && !end_keys_put && s.passes >= *end_after_pass) {
            buffer.push(platform::character_key(platform::code::esc));
            buffer.push(platform::character_key(' '));
            end_keys_put = true;
        }
    };
    const int status = reliability::run_watched(host, watch, clock_cs);
    std::vector<std::string> problems = watch.problems();
    for (const std::string& problem : reliability::end_problems(host, status, help_page))
        problems.push_back(problem);
    if (status != 0) problems.push_back("the run did not end");
    fuzzing::fail_on(problems);
    return 0;
}
