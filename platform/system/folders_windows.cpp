// windows.h first: the other Windows headers need its types.
// clang-format off
#include <windows.h>
// clang-format on
#include <shlobj.h>

#include <cwchar>
#include <system_error>

#include "platform/system/folders.h"

namespace platform::system {
namespace {

std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID which) {
    PWSTR path = nullptr;
    std::optional<std::filesystem::path> found;
    if (SHGetKnownFolderPath(which, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) found = path;
    // The system wants the buffer freed whether or not the call succeeded; found has its own copy
    // by now, and freeing null does nothing.
    CoTaskMemFree(path);
    return found;
}

std::string utf8_of(const std::wstring& wide) {
    const std::u8string text = std::filesystem::path(wide).u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::optional<std::string> process_environment(const char* name) {
    const std::wstring wide_name = std::filesystem::path(name).wstring();
    // The wide lookup keeps characters that the ANSI code page cannot hold.
    const wchar_t* value = _wgetenv(wide_name.c_str());
    if (value == nullptr) return std::nullopt;
    return utf8_of(value);
}

std::filesystem::path pictures_folder(const EnvironmentLookup& environment) {
    std::error_code error;
    if (const auto pictures = known_folder(FOLDERID_Pictures);
        pictures && std::filesystem::is_directory(*pictures, error))
        return *pictures;
    // The lookup gives UTF-8; as a u8string it is decoded as such, where a plain string would be
    // read in the system's narrow code page.
    if (const auto profile = environment("USERPROFILE"); profile && !profile->empty())
        return std::filesystem::path(std::u8string(profile->begin(), profile->end()));
    // With neither folder to be had, the temporary one serves; passing error makes a failure give
    // an empty path instead of an exception.
    return std::filesystem::temp_directory_path(error);
}

std::filesystem::path state_folder(const EnvironmentLookup& environment) {
    if (const auto local = known_folder(FOLDERID_LocalAppData)) return *local;
    if (const auto local = environment("LOCALAPPDATA"); local && !local->empty())
        return std::filesystem::path(std::u8string(local->begin(), local->end()));
    std::error_code error;
    return std::filesystem::temp_directory_path(error);
}

}  // namespace platform::system
