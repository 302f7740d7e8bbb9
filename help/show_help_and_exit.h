#pragma once

namespace help {

// The help page in the 640 x 350 mode, a wait for any key, then the end. Never returns.
[[noreturn]] void show_help_and_exit();

}  // namespace help
