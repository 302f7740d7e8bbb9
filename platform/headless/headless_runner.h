#pragma once

namespace platform::headless {

// trelunax-headless [SCRIPT] | --help | --version: reads the script (standard input for
// none or "-") and runs the program on the headless host; returns the exit status.
int run_headless(int argc, char** argv);

}  // namespace platform::headless
