/*
 * Makes a temporary file in the target folder, fills it through a stream and then gives it the
 * wanted name by a hard link or a rename. The steps run in order: construct, write once, take a
 * name. The last two check the stored state first, so an early failure is carried through to the
 * final result. The destructor clears up a temporary file that took no name.
 */
#include "platform/files/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr mode_t new_file_mode = 0666;
constexpr const char* temporary_pattern = ".trelunax-XXXXXX";

WriteResult failed(int error) {
    return {WriteOutcome::failed, std::strerror(error)};
}

// mkstemp makes the file for its owner alone; a finished file gets the mode any new file gets.
mode_t mode_for_new_files() {
    // The mask can only be read by setting it, so it is put straight back. With a mask of 022 the
    // result is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return new_file_mode & ~mask;
}

bool exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a dangling symbolic link counts as a taken name.
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

// A bare file name has an empty parent folder, which stands for the working folder.
WholeFile::WholeFile(const std::filesystem::path& folder)
    : temporary_(((folder.empty() ? "." : folder) / temporary_pattern).string()),
      state_{WriteOutcome::written, {}} {
    const int fd = ::mkstemp(temporary_.data());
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
    // Each errno is taken before the next call can overwrite it. The stream is closed even after
    // an error, and the earliest error is the one reported.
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
        // name_taken leaves the temporary file and the state alone, so the caller can try another
        // name.
        if (error == EEXIST || exists(name))
            return {WriteOutcome::name_taken, std::strerror(EEXIST)};
        // File systems without hard links: the name was free a moment ago.
        if (error != EPERM && error != ENOTSUP && error != ENOSYS) return failed(error);
    }
    // rename replaces an existing file in one step.
    if (std::rename(temporary_.c_str(), name.c_str()) != 0) return failed(errno);
    temporary_.clear();
    return state_;
}

WriteResult write_whole_file(const std::filesystem::path& file, Overwrite overwrite,
                             const ContentsWriter& contents) {
    WholeFile whole(file.parent_path());
    const WriteResult written = whole.write(contents);
    if (written.outcome != WriteOutcome::written) return written;
    return whole.take_name(file, overwrite);
}

}  // namespace platform
