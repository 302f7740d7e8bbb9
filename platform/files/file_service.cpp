#include "platform/files/file_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/files/dos_path.h"

namespace platform {
namespace {

FailureNumber open_failure(int error) {
    switch (error) {
        case ENOENT:
            return FailureNumber::file_not_found;
        case EACCES:
        case EPERM:
            return FailureNumber::permission_denied;
        case EIO:
            return FailureNumber::device_io_error;
        default:
            return FailureNumber::path_file_access_error;
    }
}

// Absolute where the working folder can be found, so that the user sees where it looked.
std::filesystem::path path_shown(const std::filesystem::path& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

}  // namespace

void OpenFiles::fail(const std::filesystem::path& path, FailureNumber number,
                     std::string reason) const {
    if (listener_) listener_({path_shown(path), number, std::move(reason)});
    throw Failure(number);
}

FileHandle OpenFiles::open(const std::filesystem::path& base, std::string_view dos_path) {
    const auto resolved = resolve_dos_path(base, dos_path);
    switch (resolved.lookup) {
        case PathLookup::folder_missing:
            fail(dos_path_below(base, dos_path), FailureNumber::path_not_found,
                 "there is no folder " + path_shown(resolved.path).string());
        case PathLookup::file_missing:
            fail(resolved.path, FailureNumber::file_not_found, "there is no such file");
        case PathLookup::found:
            break;
    }
    // Non-blocking, so that a FIFO or a device in the file's place cannot hold the program.
    const int fd = ::open(resolved.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        fail(resolved.path, open_failure(error), std::strerror(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        fail(resolved.path, FailureNumber::path_file_access_error, "it is not a regular file");
    }
    open_.push_back({fd, resolved.path});
    return static_cast<FileHandle>(open_.size());
}

const OpenFiles::OpenFile& OpenFiles::open_file(FileHandle handle) const {
    if (handle < 1 || static_cast<std::size_t>(handle) > open_.size() ||
        open_[handle - 1].descriptor < 0)
        throw Failure(FailureNumber::illegal_function_call);
    return open_[handle - 1];
}

std::size_t OpenFiles::read(FileHandle handle, std::span<std::uint8_t> into) {
    const OpenFile& file = open_file(handle);
    std::size_t total = 0;
    while (total < into.size()) {
        const ssize_t got = ::read(file.descriptor, into.data() + total, into.size() - total);
        if (got == 0) break;
        if (got < 0) {
            const int error = errno;
            if (error == EINTR) continue;
            fail(file.path, FailureNumber::device_io_error, std::strerror(error));
        }
        total += static_cast<std::size_t>(got);
    }
    return total;
}

std::filesystem::path OpenFiles::shown_path(FileHandle handle) const {
    return path_shown(open_file(handle).path);
}

void OpenFiles::close(FileHandle handle) {
    const int fd = open_file(handle).descriptor;
    ::close(fd);
    open_[handle - 1].descriptor = -1;
}

void OpenFiles::close_all() {
    for (const OpenFile& file : open_)
        if (file.descriptor >= 0) ::close(file.descriptor);
    open_.clear();
}

}  // namespace platform
