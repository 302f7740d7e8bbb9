#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/files/file_service.h"
#include "platform/system/folders.h"

namespace platform::system {
namespace {

constexpr std::string_view pictures_variable = "XDG_PICTURES_DIR";
// Far more than the file's few lines; a bound on what a wrong file can cost.
constexpr std::size_t user_dirs_most_bytes = 64 * 1024;

std::filesystem::path home_folder(const EnvironmentLookup& environment) {
    if (const auto home = environment("HOME"); home && !home->empty()) return *home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    // No home at all: somewhere that is surely not the installation.
    std::error_code error;
    return std::filesystem::temp_directory_path(error);
}

// The file is a shell fragment of lines NAME="VALUE"; the value may escape ", \, $ and `.
std::optional<std::string> shell_value(std::string_view text) {
    if (text.empty() || text.front() != '"') return std::string(text);
    std::string value;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') return value;
        if (c == '\\' && i + 1 < text.size()) {
            value += text[++i];
        } else {
            value += c;
        }
    }
    return std::nullopt;  // no closing quote
}

std::optional<std::string> pictures_in_user_dirs(const std::filesystem::path& file) {
    // Only a regular file: a FIFO in its place would hold the program before its window.
    std::istringstream in(read_regular_file(file, user_dirs_most_bytes).value_or(""));
    std::optional<std::string> found;
    for (std::string line; std::getline(in, line);) {
        std::string_view rest = line;
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        if (!rest.starts_with(pictures_variable) || rest.substr(pictures_variable.size(), 1) != "=")
            continue;
        // Later lines win, as when the shell reads the file.
        if (auto value = shell_value(rest.substr(pictures_variable.size() + 1))) found = value;
    }
    return found;
}

std::optional<std::filesystem::path> expanded(const std::string& value,
                                              const std::filesystem::path& home) {
    for (const std::string_view prefix : {"$HOME", "${HOME}"}) {
        if (!std::string_view(value).starts_with(prefix)) continue;
        std::string_view rest = std::string_view(value).substr(prefix.size());
        if (!rest.empty() && rest.front() != '/') continue;  // $HOMEWARD is another variable
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        return rest.empty() ? home : home / rest;
    }
    if (!value.empty() && value.front() == '/') return std::filesystem::path(value);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> process_environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::filesystem::path pictures_folder(const EnvironmentLookup& environment) {
    const std::filesystem::path home = home_folder(environment);
    const auto config = environment("XDG_CONFIG_HOME");
    const std::filesystem::path config_home =
        config && !config->empty() ? std::filesystem::path(*config) : home / ".config";
    auto value = pictures_in_user_dirs(config_home / "user-dirs.dirs");
    if (!value) value = environment(pictures_variable.data());
    if (!value || value->empty()) return home;
    const auto folder = expanded(*value, home);
    std::error_code error;
    if (!folder || !std::filesystem::is_directory(*folder, error)) return home;
    return *folder;
}

std::filesystem::path state_folder(const EnvironmentLookup& environment) {
    // A relative value is to be ignored, as the base directory rules say.
    if (const auto state = environment("XDG_STATE_HOME"); state && state->starts_with('/'))
        return *state;
    return home_folder(environment) / ".local" / "state";
}

}  // namespace platform::system
