#pragma once
// Runs the whole program on a test host in a folder with a patterned font, with keys put
// into the buffer right after chosen growth steps.
#include <map>
#include <string>
#include <vector>

#include "platform/program.h"
#include "state/program_state.h"
#include "tests/support/font_fixture.h"
#include "tests/support/test_host.h"

namespace testing_support {

struct ProgramRun {
    TempFolder folder;
    TestHost host;
    std::multimap<std::int64_t, std::string> keys_after_pass;
    // The delay count and machine time seen right after each growth step, from pass 1 on.
    std::vector<std::int16_t> delay_after_pass;
    std::vector<platform::Microseconds> time_after_pass;
    int status = -1;

    // Esc read at the end of this pass, then a key for the help screen's wait.
    void end_after_pass(std::int64_t pass) {
        keys_after_pass.emplace(pass, "\x1b");
        keys_after_pass.emplace(pass, " ");
    }

    int run(platform::Microseconds stop_at_us = 60 * platform::microseconds_per_second) {
        folder.write_file("fonty/kamenic8.fon", patterned_font());
        host.stop_at_us = stop_at_us;
        std::int64_t fed_through = 0;
        host.on_service_call = [this, &fed_through] {
            const std::int64_t passes = state::program_state().passes;
            for (; fed_through < passes; ++fed_through) {
                delay_after_pass.push_back(state::program_state().delay_count);
                time_after_pass.push_back(platform::machine().now_us);
                const auto [first, last] = keys_after_pass.equal_range(fed_through + 1);
                for (auto it = first; it != last; ++it) platform::machine().keys.push(it->second);
            }
        };
        status = platform::run_program({host, platform::noon_cs, folder.path()});
        return status;
    }
};

}  // namespace testing_support
