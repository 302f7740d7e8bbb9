/*
 * Supplies tests with a recognisable font table, a temporary folder that removes itself, and shell
 * quoting for paths.
 */
#include "tests/support/font_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace testing_support {

std::string shell_quoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    // A single quote closes the string, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (const char c : path.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<std::uint8_t> patterned_font(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t code = i / 16;
        const std::size_t row = i % 16;
        // Byte 1042 is code 65, row 2: 455 + 26 + 1 = 482, which the mask cuts to 226.
        bytes[i] = row < 8 ? static_cast<std::uint8_t>((code * 7 + row * 13 + 1) & 0xFF) : 0xEE;
    }
    return bytes;
}

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "trelunax-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the name is final only after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Errors go into this code because a destructor must not throw; owner rights are added first
    // so that a folder a test locked can still be removed.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write_file(const std::filesystem::path& relative,
                            const std::vector<std::uint8_t>& bytes) const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    std::ofstream out(path_ / relative, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testing_support
