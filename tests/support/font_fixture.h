#pragma once
// Font files for tests, written into a fresh working folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A font table whose glyph row r of code c is (c * 7 + r * 13 + 1) & 0xFF, recognisable in
// every byte; bytes 8..15 of each record are 0xEE.
std::vector<std::uint8_t> patterned_font(std::size_t size = 4096);

// The path in single quotes for a shell command line, any single quote in it escaped.
std::string shell_quoted(const std::filesystem::path& path);

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    void write_file(const std::filesystem::path& relative,
                    const std::vector<std::uint8_t>& bytes) const;

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
