#include "platform/files/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace platform {
namespace {

constexpr mode_t new_file_mode = 0666;
// The temporary file is the file's name, random characters and this ending; a long name is
// cut so that the whole stays within what a folder entry may hold.
constexpr std::string_view temporary_ending = ".part";
constexpr std::string_view temporary_random = ".XXXXXX";
constexpr std::size_t longest_name_kept = 200;

WriteResult failed(int error) {
    return {WriteOutcome::failed, std::strerror(error)};
}

// mkstemp makes the file for its owner alone; a finished file gets the mode any new file gets.
mode_t mode_for_new_files() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return new_file_mode & ~mask;
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string temporary_pattern(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    const std::string name = file.filename().string().substr(0, longest_name_kept);
    return ((folder.empty() ? "." : folder) / name).string() + std::string(temporary_random) +
           std::string(temporary_ending);
}

}  // namespace

std::string unreplaceable_reason(const std::filesystem::path& file) {
    using std::filesystem::file_type;
    std::error_code error;
    switch (std::filesystem::symlink_status(file, error).type()) {
        case file_type::none:
        case file_type::not_found:
        case file_type::regular:
        case file_type::symlink:
            return {};
        case file_type::directory:
            return std::strerror(EISDIR);
        case file_type::block:
        case file_type::character:
            return "Not a regular file (a device)";
        case file_type::fifo:
            return "Not a regular file (a FIFO)";
        case file_type::socket:
            return "Not a regular file (a socket)";
        default:
            return "Not a regular file";
    }
}

WholeFile::WholeFile(const std::filesystem::path& file)
    : temporary_(temporary_pattern(file)), state_{WriteOutcome::written, {}} {
    const int fd = ::mkstemps(temporary_.data(), static_cast<int>(temporary_ending.size()));
    if (fd < 0) {
        state_ = failed(errno);
        temporary_.clear();
        return;
    }
    ::fchmod(fd, mode_for_new_files());
    stream_ = ::fdopen(fd, "wb");
    if (stream_ == nullptr) {
        state_ = failed(errno);
        ::close(fd);
    }
}

WholeFile::~WholeFile() {
    if (stream_ != nullptr) std::fclose(stream_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

WriteResult WholeFile::write(const ContentsWriter& contents) {
    if (state_.outcome == WriteOutcome::failed) return state_;
    errno = 0;
    const bool complete = contents(stream_);
    const int write_error = std::ferror(stream_) ? errno : 0;
    const bool flushed = std::fflush(stream_) == 0;
    const int flush_error = errno;
    const bool closed = std::fclose(stream_) == 0;
    const int close_error = errno;
    stream_ = nullptr;
    if (write_error != 0) {
        state_ = failed(write_error);
    } else if (!flushed) {
        state_ = failed(flush_error);
    } else if (!closed) {
        state_ = failed(close_error);
    } else if (!complete) {
        state_ = {WriteOutcome::failed, "the contents could not be made"};
    }
    return state_;
}

WriteResult WholeFile::take_name(const std::filesystem::path& file, Overwrite overwrite) {
    if (state_.outcome == WriteOutcome::failed) return state_;
    const std::string name = file.string();
    if (overwrite == Overwrite::never) {
        // A hard link takes the name only when it is free, in one step.
        if (::link(temporary_.c_str(), name.c_str()) == 0) {
            ::unlink(temporary_.c_str());
            temporary_.clear();
            return state_;
        }
        const int error = errno;
        if (error == EEXIST || exists(name))
            return {WriteOutcome::name_taken, std::strerror(EEXIST)};
        // File systems without hard links: the name was free a moment ago.
        if (error != EPERM && error != ENOTSUP && error != ENOSYS) return failed(error);
    }
    // Checked again at the last moment: a recording's name may have been taken meanwhile.
    if (const std::string reason = unreplaceable_reason(file); !reason.empty())
        return {WriteOutcome::failed, reason};
    if (std::rename(temporary_.c_str(), name.c_str()) != 0) return failed(errno);
    temporary_.clear();
    return state_;
}

WriteResult write_whole_file(const std::filesystem::path& file, Overwrite overwrite,
                             const ContentsWriter& contents) {
    if (overwrite == Overwrite::allowed)
        if (const std::string reason = unreplaceable_reason(file); !reason.empty())
            return {WriteOutcome::failed, reason};
    WholeFile whole(file);
    const WriteResult written = whole.write(contents);
    if (written.outcome != WriteOutcome::written) return written;
    return whole.take_name(file, overwrite);
}

}  // namespace platform
