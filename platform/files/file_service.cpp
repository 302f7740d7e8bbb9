/*
 * Finds a file from a backslash-separated path by matching its names one after another against the
 * entries on disk, and reads files through numbered handles. OpenFiles::open resolves the path,
 * turns a failed lookup or open into a raised failure through fail, and stores the descriptor in
 * open_; read, close and shown_path go back through open_file, which checks the handle first. A
 * descriptor stays open until close or close_all is called. read_regular_file stands apart: it
 * takes an ordinary path and answers a failed open with nothing instead of a throw.
 */
#include "platform/files/file_service.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files/utf8_path.h"
#include "platform/system/files.h"

namespace platform {
namespace {

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
    // Only ASCII letters are folded; the bytes of other UTF-8 characters must agree exactly.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The entry of the folder with the name in any case; nothing when there is none, or when the
// folder cannot be listed (then `error` says why).
std::optional<std::string> match_entry(const std::filesystem::path& folder, std::string_view name,
                                       std::error_code& error) {
    std::vector<std::string> matches;
    // The error_code forms keep a folder that cannot be listed from throwing. The loop ends on the
    // error, and the check after it returns nothing, dropping the matches gathered so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string entry = utf8_of(it->path().filename());
        if (entry == name) return entry;
        if (same_name_ignoring_case(entry, name)) matches.push_back(std::move(entry));
    }
    if (error || matches.empty()) return std::nullopt;
    // A folder lists its entries in no fixed order, so the smallest is taken to keep the choice
    // stable: for "fonty" with "Fonty" and "FONTY" on disk, "FONTY" wins because 'O' sorts before
    // 'o'.
    return *std::min_element(matches.begin(), matches.end());
}

// Empty parts are dropped, so "\a\\b\" gives "a" and "b". The views point into the caller's text
// and must not outlive it.
std::vector<std::string_view> split_components(std::string_view dos_path) {
    std::vector<std::string_view> parts;
    while (!dos_path.empty()) {
        const auto cut = dos_path.find('\\');
        const auto part = dos_path.substr(0, cut);
        if (!part.empty()) parts.push_back(part);
        // Without this stop, npos + 1 would wrap to 0, nothing would be removed and the loop would
        // not end.
        if (cut == std::string_view::npos) break;
        dos_path.remove_prefix(cut + 1);
    }
    return parts;
}

}  // namespace

ResolvedPath resolve_dos_path(const std::filesystem::path& base, std::string_view dos_path) {
    const auto parts = split_components(dos_path);
    if (parts.empty()) return {base, PathLookup::folder_missing, {}};
    std::filesystem::path current = base;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string part(parts[i]);
        const std::filesystem::path part_path = path_from_utf8(part);
        const bool last = i + 1 == parts.size();
        std::error_code error;
        auto entry = match_entry(current, part, error);
        if (error) {
            // A folder that may be passed through but not listed still has the name as written.
            std::error_code ignored;
            // symlink_status does not follow a link, so a link whose target is gone still counts
            // as there and the walk goes on to it.
            if (!std::filesystem::exists(
                    std::filesystem::symlink_status(current / part_path, ignored)))
                return {current, PathLookup::folder_unreadable, error};
            entry = part;
        }
        if (!entry)
            return {current / part_path,
                    last ? PathLookup::file_missing : PathLookup::folder_missing,
                    {}};
        current /= path_from_utf8(*entry);
        if (last) break;
        if (!std::filesystem::is_directory(current, error)) {
            // is_directory also answers false for a link without a target and for an entry removed
            // since it was listed. This second look tells them apart: the link is not_a_folder,
            // the removed entry folder_missing.
            const bool there =
                std::filesystem::exists(std::filesystem::symlink_status(current, error));
            return {current, there ? PathLookup::not_a_folder : PathLookup::folder_missing, {}};
        }
    }
    return {current, PathLookup::found, {}};
}

std::filesystem::path dos_path_below(const std::filesystem::path& base, std::string_view dos_path) {
    std::filesystem::path path = base;
    for (const std::string_view part : split_components(dos_path)) path /= path_from_utf8(part);
    return path;
}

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

std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             std::size_t most_bytes) {
    const system::ReadFile opened = system::open_for_reading(path);
    if (opened.outcome != system::ReadOpening::opened) return std::nullopt;
    std::string text(most_bytes, '\0');
    std::size_t total = 0;
    while (total < most_bytes) {
        const long long got =
            system::read_bytes(opened.descriptor, text.data() + total, most_bytes - total);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<std::size_t>(got);
    }
    system::close_file(opened.descriptor);
    text.resize(total);
    return text;
}

// The listener, if one is set, has to run before the throw ends the call. Because this does not
// return, the cases in open that call it need no break.
void OpenFiles::fail(const std::filesystem::path& path, FailureNumber number, std::string reason,
                     FileProblem problem) const {
    if (listener_) listener_({path_shown(path), number, std::move(reason), problem});
    throw Failure(number);
}

FileHandle OpenFiles::open(const std::filesystem::path& base, std::string_view dos_path) {
    const auto resolved = resolve_dos_path(base, dos_path);
    switch (resolved.lookup) {
        case PathLookup::folder_missing:
            // The walk stopped before the end of the path, so the path is reported as written,
            // while the reason names the folder where it stopped.
            fail(dos_path_below(base, dos_path), FailureNumber::path_not_found,
                 "there is no folder " + utf8_of(path_shown(resolved.path)),
                 FileProblem::no_folder);
        case PathLookup::not_a_folder:
            fail(dos_path_below(base, dos_path), FailureNumber::path_not_found,
                 utf8_of(path_shown(resolved.path)) + " is not a folder",
                 FileProblem::not_a_folder);
        case PathLookup::folder_unreadable:
            fail(dos_path_below(base, dos_path), open_failure(resolved.error.value()),
                 "cannot read the folder " + utf8_of(path_shown(resolved.path)) + ": " +
                     resolved.error.message(),
                 FileProblem::folder_unreadable);
        case PathLookup::file_missing:
            fail(resolved.path, FailureNumber::file_not_found, "there is no such file",
                 FileProblem::no_file);
        case PathLookup::found:
            break;
    }
    const system::ReadFile opened = system::open_for_reading(resolved.path);
    switch (opened.outcome) {
        case system::ReadOpening::failed:
            fail(resolved.path, open_failure(opened.error), std::strerror(opened.error),
                 FileProblem::unreadable);
        case system::ReadOpening::not_regular:
            fail(resolved.path, FailureNumber::path_file_access_error, "it is not a regular file",
                 FileProblem::not_a_file);
        case system::ReadOpening::opened:
            break;
    }
    open_.push_back({opened.descriptor, resolved.path});
    // The size after the push is the new handle: the first file goes to index 0 and gets 1.
    return static_cast<FileHandle>(open_.size());
}

const OpenFiles::OpenFile& OpenFiles::open_file(FileHandle handle) const {
    // The range is tested first so that the index is valid. Handle 0, a number past the last slot
    // and a closed handle all raise illegal_function_call.
    if (handle < 1 || static_cast<std::size_t>(handle) > open_.size() ||
        open_[handle - 1].descriptor < 0)
        throw Failure(FailureNumber::illegal_function_call);
    return open_[handle - 1];
}

// One system read may give fewer bytes than asked, so this goes on until the span is full or the
// file ends. A result of 300 for a span of 512 therefore means the end was met.
std::size_t OpenFiles::read(FileHandle handle, std::span<std::uint8_t> into) {
    const OpenFile& file = open_file(handle);
    std::size_t total = 0;
    while (total < into.size()) {
        const long long got =
            system::read_bytes(file.descriptor, into.data() + total, into.size() - total);
        if (got == 0) break;
        if (got < 0) {
            const int error = errno;
            if (error == EINTR) continue;
            fail(file.path, FailureNumber::device_io_error, std::strerror(error),
                 FileProblem::read_error);
        }
        total += static_cast<std::size_t>(got);
    }
    return total;
}

std::filesystem::path OpenFiles::shown_path(FileHandle handle) const {
    return path_shown(open_file(handle).path);
}

void OpenFiles::close(FileHandle handle) {
    system::close_file(open_file(handle).descriptor);
    // The slot stays in the table, so the other handles keep their numbers and a second close of
    // this one is refused by open_file.
    open_[handle - 1].descriptor = -1;
}

// Clearing the table starts the numbering at 1 again, so a handle kept from before may then name a
// different file.
void OpenFiles::close_all() {
    for (const OpenFile& file : open_)
        if (file.descriptor >= 0) system::close_file(file.descriptor);
    open_.clear();
}

}  // namespace platform
