#pragma once
// Where a recording's bytes go. A file is written as a whole file: under a temporary name in
// its folder, put in place only when the recording is finished, so that a recording that
// fails leaves no file behind (one the process could not finish is left as its ".part").
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>

#include "platform/files/whole_file.h"

namespace platform::record {

// A recording that cannot go on: its file could not be made or written. The message is the
// reason alone.
class RecordingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class RecordingOutput {
  public:
    virtual ~RecordingOutput() = default;
    // False when the bytes could not all be written.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
    // Every byte written: the file in its place, and its name. Raises RecordingError when it
    // cannot be.
    virtual std::filesystem::path finish() = 0;
    // Nothing of the recording is left.
    virtual void abandon() = 0;
};

// The name a finished file takes; another attempt's name when that one is taken, or none
// when the attempts run out.
using FileNames = std::function<std::filesystem::path(int attempt)>;

// In the folder of the names. Raises RecordingError when it cannot take a new file.
std::unique_ptr<RecordingOutput> file_output(const std::filesystem::path& folder, FileNames names,
                                             Overwrite overwrite);
// One file of this name.
std::unique_ptr<RecordingOutput> file_output(const std::filesystem::path& file,
                                             Overwrite overwrite);

}  // namespace platform::record
