/*
 * Writes a whole block of bytes to a path and turns each failure into one of two exceptions:
 * Refusal for a file that must stay, WriteFailure for a system error. Replacement is checked by
 * path first and again by the open itself.
 */
#include "tools/mkfont/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "tools/mkfont/refusal.h"

namespace mkfont {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& why) {
    throw WriteFailure("cannot write " + path.string() + ": " + why);
}

[[noreturn]] void refuse_replacing(const std::filesystem::path& path) {
    throw Refusal(path.string() + " exists; --force replaces it");
}

}  // namespace

void refuse_existing(const std::filesystem::path& path, Overwrite overwrite) {
    std::error_code error;
    // symlink_status looks at the link, not its target. A lookup that fails for another reason
    // than absence is refused as well.
    if (overwrite == Overwrite::never && std::filesystem::symlink_status(path, error).type() !=
                                             std::filesystem::file_type::not_found)
        refuse_replacing(path);
}

void write_output_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       Overwrite overwrite) {
    refuse_existing(path, overwrite);
    std::error_code error;
    // A bare file name has an empty parent, which create_directories could not make.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error) fail(path, error.message());
    // "x": created here or not at all, so a file that appeared meanwhile stays as it was.
    std::unique_ptr<std::FILE, FileCloser> file(
        std::fopen(path.c_str(), overwrite == Overwrite::allowed ? "wb" : "wbx"));
    if (!file) {
        if (errno == EEXIST) refuse_replacing(path);
        fail(path, std::strerror(errno));
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // Buffered bytes may fail only on closing, so this result counts too. release keeps the
    // deleter from closing twice.
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        // Saved first, since remove may change errno.
        const int cause = errno;
        std::filesystem::remove(path, error);
        fail(path, std::strerror(cause));
    }
}

}  // namespace mkfont
