#pragma once
// Writing the tool's one output file, never over an existing one unless told to.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

#include "platform/files/whole_file.h"

namespace mkfont {

// Shared with the programs' own file writing; the tool uses the enum only, not the code.
using platform::Overwrite;

// A write that fails partway; what had been written is removed.
class WriteFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A Refusal when the file exists, even as a dangling link, and overwrite is Overwrite::never.
void refuse_existing(const std::filesystem::path& path, Overwrite overwrite);

// Creates the folders on the way, then the file; a Refusal as above, a WriteFailure when the
// system will not have it.
void write_output_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       Overwrite overwrite);

}  // namespace mkfont
