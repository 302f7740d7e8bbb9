#pragma once
// Reading files by their DOS path, raw bytes, read-only. A file is only ever opened when it
// is a readable regular file; nothing here creates a file or waits on one.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

using FileHandle = int;

class OpenFiles {
  public:
    FileHandle open(const std::filesystem::path& base, std::string_view dos_path);
    std::size_t read(FileHandle handle, std::span<std::uint8_t> into);
    void close(FileHandle handle);
    void close_all();
    std::size_t count() const { return descriptors_.size(); }

  private:
    std::vector<int> descriptors_;  // index + 1 is the handle
    int descriptor(FileHandle handle) const;
};

}  // namespace platform
