#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "tools/mkfont/font_file.h"
#include "tools/mkfont/refusal.h"

namespace mkfont {
namespace {

// The largest console fonts (512 glyphs of 32 x 16) take well under this.
constexpr std::size_t max_font_bytes = 4 << 20;
constexpr unsigned read_chunk_bytes = 64 << 10;

struct GzCloser {
    void operator()(gzFile file) const { gzclose_r(file); }
};
using GzFile = std::unique_ptr<std::remove_pointer_t<gzFile>, GzCloser>;

[[noreturn]] void refuse(const std::filesystem::path& path, const std::string& why) {
    throw Refusal("cannot read " + path.string() + ": " + why);
}

// Non-blocking, so that a FIFO in the font's place is refused instead of waited on.
int open_regular_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) refuse(path, std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        refuse(path, "not a regular file");
    }
    return fd;
}

}  // namespace

std::vector<std::uint8_t> read_font_file(const std::filesystem::path& path) {
    const int fd = open_regular_file(path);
    GzFile file(gzdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
        refuse(path, "out of memory");
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, read_chunk_bytes> chunk;
    for (;;) {
        const int got = gzread(file.get(), chunk.data(), read_chunk_bytes);
        if (got < 0) {
            int error = Z_OK;
            refuse(path, gzerror(file.get(), &error));
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
        if (bytes.size() > max_font_bytes) refuse(path, "too large for a console font");
    }
    // A gzip stream cut short reads as its beginning; only closing tells.
    if (gzclose_r(file.release()) != Z_OK) refuse(path, "damaged or truncated gzip data");
    return bytes;
}

}  // namespace mkfont
