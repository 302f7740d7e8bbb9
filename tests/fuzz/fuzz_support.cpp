/*
 * Function-local statics, built on first use, give all inputs of one process the same folder and
 * null stream, while a non-empty problem list ends the process.
 */
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <streambuf>

#include "tests/support/font_fixture.h"

namespace fuzzing {

const std::filesystem::path& working_folder() {
    static const testing_support::TempFolder folder;
    return folder.path();
}

namespace {

class Discarding : public std::streambuf {
  protected:
    // Returning anything but eof reports success, so the stream never turns bad.
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

}  // namespace

std::ostream& discarding_stream() {
    // Declared before the stream that points to it, so it is destroyed after it.
    static Discarding nowhere;
    static std::ostream stream(&nowhere);
    return stream;
}

void fail_on(const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    for (const std::string& problem : problems)
        std::fprintf(stderr, "problem: %s\n", problem.c_str());
    std::abort();
}

}  // namespace fuzzing
