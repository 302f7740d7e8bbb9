/*
 * Fills a temporary file beside the wanted one, then renames it, so the final name holds the old
 * contents or the complete new ones. WholeFile's constructor makes the temporary, write() fills
 * and closes it, and take_name() renames it, in that order. state_ carries a failure of the first
 * two steps forward, and the later calls hand it back. temporary_ tells the destructor whether a
 * file is left to remove.
 */
#include "platform/files/whole_file.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/files/utf8_path.h"
#include "platform/system/files.h"

namespace platform {
namespace {

// The temporary file is the file's name, random characters and ".part"; a long name is cut
// so that the whole stays within what a folder entry may hold.
constexpr std::size_t longest_name_kept = 200;

WriteResult failed(int error) {
    return {WriteOutcome::failed, std::strerror(error)};
}

// The file's path, its name cut short where it is long, never inside a character.
std::filesystem::path temporary_stem(const std::filesystem::path& file) {
    std::string name = utf8_of(file.filename());
    if (name.size() > longest_name_kept) {
        // name[cut] is the first byte dropped, and the cut moves back while that byte is a UTF-8
        // continuation. With a two-byte character in bytes 199 and 200, cut goes from 200 to 199
        // and the name keeps 199 bytes.
        std::size_t cut = longest_name_kept;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    // A bare name has no parent path, so "." stands in. The temporary shares the target's folder
    // because a rename cannot cross file systems.
    const std::filesystem::path folder = file.parent_path();
    return (folder.empty() ? "." : folder) / path_from_utf8(name);
}

}  // namespace

std::string unreplaceable_reason(const std::filesystem::path& file) {
    if (std::string reason = system::name_problem(file); !reason.empty()) return reason;
    using std::filesystem::file_type;
    std::error_code error;
    // The link itself is looked at, not its target. A failed look gives file_type::none, which
    // passes here and leaves the trouble to show when the file is made.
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

std::string unwritable_reason(const std::filesystem::path& file) {
    if (std::string reason = unreplaceable_reason(file); !reason.empty()) return reason;
    // Making the temporary is the test; the probe's destructor removes it on return.
    const WholeFile probe(file);
    return probe.state().outcome == WriteOutcome::failed ? probe.state().reason : std::string();
}

WholeFile::WholeFile(const std::filesystem::path& file) : state_{WriteOutcome::written, {}} {
    const system::NewFile made = system::create_temporary_file(temporary_stem(file));
    if (made.stream == nullptr) {
        state_ = failed(made.error);
        return;
    }
    temporary_ = made.path;
    stream_ = made.stream;
}

WholeFile::~WholeFile() {
    if (stream_ != nullptr) std::fclose(stream_);
    std::error_code error;
    if (!temporary_.empty()) std::filesystem::remove(temporary_, error);
}

WriteResult WholeFile::write(const ContentsWriter& contents) {
    if (state_.outcome == WriteOutcome::failed) return state_;
    errno = 0;
    const bool complete = contents(stream_);
    // ferror tells that a write failed but not why, so errno is read at once, before the flush and
    // the close can change it. The earliest failure is the one reported.
    const int write_error = std::ferror(stream_) ? errno : 0;
    const bool flushed = std::fflush(stream_) == 0;
    const int flush_error = errno;
    const bool closed = std::fclose(stream_) == 0;
    const int close_error = errno;
    // fclose ends the stream even when it fails, so the destructor must not close it again.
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
    if (overwrite == Overwrite::never) {
        const int error = system::rename_if_free(temporary_, file);
        // Returned without touching state_, so the caller can try another name with the same
        // temporary file.
        if (error == EEXIST) return {WriteOutcome::name_taken, std::strerror(EEXIST)};
        if (error != 0) return failed(error);
        temporary_.clear();
        return state_;
    }
    // Checked again at the last moment: a recording's name may have been taken meanwhile.
    if (const std::string reason = unreplaceable_reason(file); !reason.empty())
        return {WriteOutcome::failed, reason};
    std::error_code error;
    std::filesystem::rename(temporary_, file, error);
    if (error) return {WriteOutcome::failed, error.message()};
    temporary_.clear();
    return state_;
}

ByteSink stream_sink(std::FILE* out) {
    return [out](std::span<const std::uint8_t> bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    };
}

WriteResult write_whole_file(const std::filesystem::path& file, Overwrite overwrite,
                             const ContentsWriter& contents) {
    // Refuses a hopeless target before the contents are made; for Overwrite::never the rename
    // decides at the end.
    if (overwrite == Overwrite::allowed)
        if (const std::string reason = unreplaceable_reason(file); !reason.empty())
            return {WriteOutcome::failed, reason};
    WholeFile whole(file);
    const WriteResult written = whole.write(contents);
    if (written.outcome != WriteOutcome::written) return written;
    return whole.take_name(file, overwrite);
}

}  // namespace platform
