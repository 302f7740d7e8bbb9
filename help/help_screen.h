#pragma once
// The help and exit screen, the one way the program ends, and the failure route that leads
// to it: once armed, a failure abandons whatever runs and shows the screen; before that, or
// while one is being handled, it ends in the fatal report.
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace help {

// The page: 23 lines printed with a line end, then the prompt, as code page 852 bytes.
inline constexpr std::size_t help_line_count = 23;
extern const std::array<std::string_view, help_line_count> help_lines;
extern const std::string_view help_prompt;

// The help page in the 640 x 350 mode, a wait for any key, then the end. Never returns.
[[noreturn]] void show_help_and_exit();

void arm_failure_route();

// Runs the activity; the one place where failures are caught.
void run_on_failure_route(const std::function<void()>& activity);

}  // namespace help
