#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file beside it, which
// takes the file's name only once they are all written. A write that fails leaves nothing;
// a write cut short by the end of the process leaves the temporary file, named after the
// file and ending in ".part". Only a regular file is replaced, and a symbolic link in the
// file's place is replaced itself, never followed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace platform {

enum class Overwrite { allowed, never };

enum class WriteOutcome { written, name_taken, failed };

struct WriteResult {
    WriteOutcome outcome;
    std::string reason;  // what went wrong, in words, when it failed
};

// Writes the contents into the stream; false when it could not write them all.
using ContentsWriter = std::function<bool(std::FILE*)>;

// Where a writer puts its bytes, a piece at a time: false when they could not all be taken.
using ByteSink = std::function<bool(std::span<const std::uint8_t> bytes)>;
// The stream as a sink.
ByteSink stream_sink(std::FILE* out);

// Why an existing file of this name may not be replaced, or a file of this name not made:
// empty when there is none or it is a regular file or a symbolic link, else the reason in
// words (a folder, a device, a FIFO, a name the system keeps for a device...).
std::string unreplaceable_reason(const std::filesystem::path& file);

// Why the file cannot be written now, found before anything is: a target that may not be
// replaced, or a folder where no file can be made; empty when it can be (a full disk is
// found only when the bytes are written).
std::string unwritable_reason(const std::filesystem::path& file);

class WholeFile {
  public:
    // An empty temporary file beside the file it is for, named after it.
    explicit WholeFile(const std::filesystem::path& file);
    // The temporary file is removed unless it took a name.
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Writes the contents and closes the temporary file.
    WriteResult write(const ContentsWriter& contents);
    // For contents written a piece at a time before write() ends them: the temporary file's
    // stream, null when it could not be made (state() says why).
    std::FILE* stream() const { return stream_; }
    const WriteResult& state() const { return state_; }
    // The written file takes this name, in the folder it was made in; with Overwrite::never
    // an existing file keeps the name (name_taken) and another may be tried; with
    // Overwrite::allowed one that may not be replaced fails.
    WriteResult take_name(const std::filesystem::path& file, Overwrite overwrite);

  private:
    std::filesystem::path temporary_;  // empty once it took a name
    std::FILE* stream_ = nullptr;
    WriteResult state_;
};

// The usual case: one file of this name.
WriteResult write_whole_file(const std::filesystem::path& file, Overwrite overwrite,
                             const ContentsWriter& contents);

}  // namespace platform
