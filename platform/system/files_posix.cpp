#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/system/files.h"

namespace platform::system {
namespace {

constexpr mode_t new_file_mode = 0666;
constexpr std::string_view temporary_random = ".XXXXXX";
constexpr std::string_view temporary_ending = ".part";

// mkstemp makes the file for its owner alone; a finished file gets the mode any new file gets.
mode_t mode_for_new_files() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return new_file_mode & ~mask;
}

bool name_exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

ReadFile open_for_reading(const std::filesystem::path& file) {
    // Non-blocking, so that a FIFO or a device in the file's place cannot hold the program.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {ReadOpening::failed, -1, errno};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {ReadOpening::not_regular};
    }
    return {ReadOpening::opened, fd};
}

long long read_bytes(int descriptor, void* into, std::size_t size) {
    return ::read(descriptor, into, size);
}

void close_file(int descriptor) {
    ::close(descriptor);
}

NewFile create_temporary_file(const std::filesystem::path& stem) {
    std::string name =
        stem.string() + std::string(temporary_random) + std::string(temporary_ending);
    const int fd = ::mkstemps(name.data(), static_cast<int>(temporary_ending.size()));
    if (fd < 0) return {nullptr, {}, errno};
    ::fchmod(fd, mode_for_new_files());
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        const int error = errno;
        ::close(fd);
        ::unlink(name.c_str());
        return {nullptr, {}, error};
    }
    return {stream, name, 0};
}

std::FILE* open_for_appending(const std::filesystem::path& file, Appending appending, int& error) {
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY |
                      (appending == Appending::new_file ? O_CREAT | O_EXCL : 0);
    const int fd = ::open(file.c_str(), flags, new_file_mode);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "ab");
    if (stream == nullptr) {
        error = errno;
        ::close(fd);
    }
    return stream;
}

bool write_through(std::FILE* stream) {
    return std::fflush(stream) == 0 && ::fdatasync(::fileno(stream)) == 0;
}

// Every name but the empty one names a file of its own here.
std::string name_problem(const std::filesystem::path&) {
    return {};
}

int rename_if_free(const std::filesystem::path& from, const std::filesystem::path& to) {
    // A hard link takes the name only when it is free, in one step.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    const int error = errno;
    if (error == EEXIST || name_exists(to)) return EEXIST;
    // File systems without hard links: the name was free a moment ago.
    if (error != EPERM && error != ENOTSUP && error != ENOSYS) return error;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace platform::system
