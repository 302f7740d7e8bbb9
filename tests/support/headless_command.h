#pragma once
// The headless program the tests run, as a word for the shell: the one built beside them,
// or the command TRELUNAX_HEADLESS_COMMAND names instead. Through it the same tests judge
// the Windows build, run under wine, and the arm64 build, run under qemu.
#include <cstdlib>
#include <string>

#include "tests/support/font_fixture.h"

namespace testing_support {

inline std::string headless_command(const char* built_program) {
    if (const char* command = std::getenv("TRELUNAX_HEADLESS_COMMAND"))
        return shell_quoted(command);
    return shell_quoted(built_program);
}

}  // namespace testing_support
