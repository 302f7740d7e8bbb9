#pragma once
// What the fuzz targets share: a folder for the files a script writes, and how an input
// that shows a fault stops the fuzzer.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace fuzzing {

// The screen and the cells are looked at every this many service calls (and at every change
// of activity), not at each: a fault left on the screen is still seen, at a sixteenth of the
// cost.
inline constexpr long watch_interval_calls = 64;

// A fresh folder for the runs of this process, removed when it exits.
const std::filesystem::path& working_folder();

// A stream that takes every byte and keeps none, for events no check reads.
std::ostream& discarding_stream();

// Prints the problems of the input and aborts, which the fuzzer records as a finding.
void fail_on(const std::vector<std::string>& problems);

}  // namespace fuzzing
