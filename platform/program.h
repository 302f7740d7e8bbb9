#pragma once
// The program as a host starts it: what the run needs, and the entry. The program defines
// run_program; the host executables link it with their host, so no host includes the
// program's own headers.
#include <cstdint>
#include <filesystem>

#include "platform/host.h"

namespace platform {

namespace tape {
struct Tape;
}

enum class KeepTape { no, yes };

struct RunConfig {
    Host& host;
    // The time of day the program's clock starts at.
    std::int32_t time_of_day_cs;
    // Where the program's files are found (its font) and a host saves its own.
    std::filesystem::path working_folder = ".";
    // Whether the run is kept as a tape as it goes (machine().tape), for a host that saves one.
    KeepTape keep_tape = KeepTape::no;
    // A tape to play into the run from its start, at its time of day, until its end.
    const tape::Tape* replay = nullptr;
};

// The end of the program unwinds to the entry as this exception, so that every activity
// below it is abandoned at once. It is not a failure: the failure route never sees it.
struct ProgramEnd {
    int status;
};

// Runs the whole program as configured; returns the exit status.
int run_program(const RunConfig& config);

// A fresh machine for a run as configured, the first thing a run does.
void start_machine(const RunConfig& config);

}  // namespace platform
