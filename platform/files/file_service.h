#pragma once
// Reading files by their DOS path, raw bytes, read-only. A file is only ever opened when it
// is a readable regular file; nothing here creates a file or waits on one.
//
// A relative DOS path ("fonty\kamenic8.fon") resolves below a folder of a file system that
// tells upper from lower case: each name is matched without regard to case, an exact match
// first, else the first match in byte order.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/failure.h"
#include "platform/services.h"

namespace platform {

enum class PathLookup { found, file_missing, folder_missing, not_a_folder, folder_unreadable };

struct ResolvedPath {
    // found: the file; file_missing: where it would be, its folders all there; folder_missing,
    // not_a_folder, folder_unreadable: the first folder on the way that is not there, is no
    // folder, or cannot be read (a folder that cannot be listed still gives a name written
    // in its own case).
    std::filesystem::path path;
    PathLookup lookup;
    std::error_code error;  // folder_unreadable: why
};

// A missing folder (or an empty DOS path) is what the caller reports as path not found.
ResolvedPath resolve_dos_path(const std::filesystem::path& base, std::string_view dos_path);

// The path as written, below the folder, not matched against what is on disk.
std::filesystem::path dos_path_below(const std::filesystem::path& base, std::string_view dos_path);

// What stood in the way of a file, for choosing what to tell the user to do about it.
enum class FileProblem {
    no_folder,
    not_a_folder,
    folder_unreadable,
    no_file,
    not_a_file,
    unreadable,
    read_error
};

// Why a file could not be opened or read, for telling the user: the path as looked for, the
// failure raised, and what was wrong in words.
struct FileFailure {
    std::filesystem::path path;
    FailureNumber number;
    std::string reason;
    FileProblem problem;
};

// A read that met the end of the file before the bytes asked for: no failure, but for a file
// of a fixed size, such as the font, a sign that it is cut short.
struct ShortRead {
    std::filesystem::path path;
    std::size_t asked_bytes;
    std::size_t got_bytes;
};

// The start of a regular file, up to `most_bytes`; nothing when the path names anything else
// (a FIFO, a device: nothing waits on one) or cannot be read.
std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             std::size_t most_bytes);

class OpenFiles {
  public:
    // Told of every failure just before it is raised.
    using FailureListener = std::function<void(const FileFailure&)>;

    FileHandle open(const std::filesystem::path& base, std::string_view dos_path);
    std::size_t read(FileHandle handle, std::span<std::uint8_t> into);
    // The file's path as the user would look for it.
    std::filesystem::path shown_path(FileHandle handle) const;
    void close(FileHandle handle);
    void close_all();
    std::size_t count() const { return open_.size(); }
    void listen_for_failures(FailureListener listener) { listener_ = std::move(listener); }

  private:
    struct OpenFile {
        int descriptor;  // -1 once closed
        std::filesystem::path path;
    };

    [[noreturn]] void fail(const std::filesystem::path& path, FailureNumber number,
                           std::string reason, FileProblem problem) const;
    const OpenFile& open_file(FileHandle handle) const;

    std::vector<OpenFile> open_;  // index + 1 is the handle
    FailureListener listener_;
};

}  // namespace platform
