// windows.h first: the other Windows headers need its types.
// clang-format off
#include <windows.h>
// clang-format on
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>
#include <random>
#include <string>

#include "platform/system/files.h"

namespace platform::system {
namespace {

constexpr const wchar_t* temporary_ending = L".part";
constexpr int random_characters = 6;
constexpr int max_temporary_attempts = 100;

std::wstring random_part() {
    static std::random_device source;
    constexpr const wchar_t* alphabet = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<int> pick(0, 35);
    std::wstring part = L".";
    for (int i = 0; i < random_characters; ++i) part += alphabet[pick(source)];
    return part + temporary_ending;
}

// The names Windows keeps for its devices, with or without an ending after a dot.
constexpr const wchar_t* device_names[] = {
    L"CON",  L"PRN",  L"AUX",  L"NUL",  L"CONIN$", L"CONOUT$", L"COM1", L"COM2",
    L"COM3", L"COM4", L"COM5", L"COM6", L"COM7",   L"COM8",    L"COM9", L"LPT1",
    L"LPT2", L"LPT3", L"LPT4", L"LPT5", L"LPT6",   L"LPT7",    L"LPT8", L"LPT9"};

std::wstring ascii_upper(std::wstring text) {
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return text;
}

}  // namespace

std::string name_problem(const std::filesystem::path& file) {
    const std::wstring name = file.filename().wstring();
    if (name.empty() || name == L"." || name == L"..") return {};
    if (name.back() == L'.' || name.back() == L' ')
        return "Windows drops the dot or space that ends the name";
    // The device is the name before its first dot, spaces before the dot left out.
    std::wstring device = name.substr(0, name.find(L'.'));
    device.erase(device.find_last_not_of(L' ') + 1);
    const std::wstring upper = ascii_upper(device);
    for (const wchar_t* reserved : device_names)
        if (upper == reserved)  // plain ASCII, so the narrowing below keeps every character
            return std::string(device.begin(), device.end()) + " is a device name on Windows";
    return {};
}

ReadFile open_for_reading(const std::filesystem::path& file) {
    // Opening a folder fails as "permission denied" before anything says it is a folder, so
    // what the name is comes first; a link is never followed.
    std::error_code error;
    const auto status = std::filesystem::symlink_status(file, error);
    if (error) return {ReadOpening::failed, -1, ENOENT};
    if (!std::filesystem::is_regular_file(status)) return {ReadOpening::not_regular};
    int fd = -1;
    const errno_t failed =
        _wsopen_s(&fd, file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0);
    if (failed != 0) return {ReadOpening::failed, -1, failed};
    return {ReadOpening::opened, fd};
}

long long read_bytes(int descriptor, void* into, std::size_t size) {
    return _read(descriptor, into, static_cast<unsigned>(size));
}

void close_file(int descriptor) {
    _close(descriptor);
}

NewFile create_temporary_file(const std::filesystem::path& stem) {
    const std::filesystem::path folder = stem.parent_path();
    int error = EEXIST;
    for (int attempt = 0; attempt < max_temporary_attempts && error == EEXIST; ++attempt) {
        const std::filesystem::path name = stem.wstring() + random_part();
        int fd = -1;
        error =
            _wsopen_s(&fd, name.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                      _SH_DENYNO, _S_IREAD | _S_IWRITE);
        if (error != 0) continue;
        std::FILE* stream = _fdopen(fd, "wb");
        if (stream == nullptr) {
            error = errno;
            _close(fd);
            _wunlink(name.c_str());
            break;
        }
        return {stream, name, 0};
    }
    // As on other systems, a folder on the way that is a file is named for what it is.
    std::error_code status_error;
    if (error == ENOENT && std::filesystem::exists(folder, status_error) &&
        !std::filesystem::is_directory(folder, status_error))
        error = ENOTDIR;
    return {nullptr, {}, error};
}

std::FILE* open_for_appending(const std::filesystem::path& file, Appending appending, int& error) {
    const int flags = _O_WRONLY | _O_APPEND | _O_BINARY | _O_NOINHERIT |
                      (appending == Appending::new_file ? _O_CREAT | _O_EXCL : 0);
    int fd = -1;
    error = _wsopen_s(&fd, file.c_str(), flags, _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (error != 0) return nullptr;
    std::FILE* stream = _fdopen(fd, "ab");
    if (stream == nullptr) {
        error = errno;
        _close(fd);
    }
    return stream;
}

bool write_through(std::FILE* stream) {
    return std::fflush(stream) == 0 && _commit(_fileno(stream)) == 0;
}

int rename_if_free(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
    if (MoveFileExW(from.c_str(), to.c_str(), 0)) return 0;
    switch (GetLastError()) {
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return EEXIST;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
            return ENOENT;
        default:
            return EIO;
    }
}

}  // namespace platform::system
