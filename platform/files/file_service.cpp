#include "platform/files/file_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"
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

}  // namespace

FileHandle OpenFiles::open(const std::filesystem::path& base, std::string_view dos_path) {
    const auto resolved = resolve_dos_path(base, dos_path);
    if (!resolved) throw Failure(FailureNumber::path_not_found);
    if (!resolved->found) throw Failure(FailureNumber::file_not_found);
    // Non-blocking, so that a FIFO or a device in the file's place cannot hold the program.
    const int fd = ::open(resolved->path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw Failure(open_failure(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw Failure(FailureNumber::path_file_access_error);
    }
    descriptors_.push_back(fd);
    return static_cast<FileHandle>(descriptors_.size());
}

int OpenFiles::descriptor(FileHandle handle) const {
    if (handle < 1 || static_cast<std::size_t>(handle) > descriptors_.size() ||
        descriptors_[handle - 1] < 0)
        throw Failure(FailureNumber::illegal_function_call);
    return descriptors_[handle - 1];
}

std::size_t OpenFiles::read(FileHandle handle, std::span<std::uint8_t> into) {
    const int fd = descriptor(handle);
    std::size_t total = 0;
    while (total < into.size()) {
        const ssize_t got = ::read(fd, into.data() + total, into.size() - total);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw Failure(FailureNumber::device_io_error);
        }
        total += static_cast<std::size_t>(got);
    }
    return total;
}

void OpenFiles::close(FileHandle handle) {
    const int fd = descriptor(handle);
    ::close(fd);
    descriptors_[handle - 1] = -1;
}

void OpenFiles::close_all() {
    for (int fd : descriptors_)
        if (fd >= 0) ::close(fd);
    descriptors_.clear();
}

}  // namespace platform
