#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/font_fixture.h"

namespace fuzzing {

const std::filesystem::path& working_folder() {
    static const testing_support::TempFolder folder;
    return folder.path();
}

void write_font_file(std::span<const std::uint8_t> bytes) {
    const std::filesystem::path fonty = working_folder() / "fonty";
    std::filesystem::create_directories(fonty);
    std::ofstream out(fonty / "kamenic8.fon", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void fail_on(const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    for (const std::string& problem : problems)
        std::fprintf(stderr, "problem: %s\n", problem.c_str());
    std::abort();
}

}  // namespace fuzzing
