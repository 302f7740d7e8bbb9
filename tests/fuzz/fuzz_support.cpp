/*
 * Makes the shared folder on first use and ends the process when an input has problems.
 */
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/font_fixture.h"

namespace fuzzing {

const std::filesystem::path& working_folder() {
    // Static, so the returned reference stays valid between calls.
    static const testing_support::TempFolder folder;
    return folder.path();
}

void fail_on(const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    for (const std::string& problem : problems)
        std::fprintf(stderr, "problem: %s\n", problem.c_str());
    std::abort();
}

}  // namespace fuzzing
