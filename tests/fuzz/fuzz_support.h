#pragma once
// What the fuzz targets share: a working folder of their own and how an input that shows a
// fault stops the fuzzer.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace fuzzing {

// A fresh folder for the runs of this process, removed when it exits.
const std::filesystem::path& working_folder();

// Puts these bytes in the folder as the font file.
void write_font_file(std::span<const std::uint8_t> bytes);

// Prints the problems of the input and aborts, which the fuzzer records as a finding.
void fail_on(const std::vector<std::string>& problems);

}  // namespace fuzzing
