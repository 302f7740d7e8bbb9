/*
 * Walks a backslash-separated path one name at a time from a base folder, reading each folder's
 * entries to find the spelling used on disk. The path is first split into names; those before the
 * last must match folders, while the last may match an entry of any kind. The outcome is returned
 * as a value together with the path reached, so a missing name raises no failure here.
 */
#include "platform/files/dos_path.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
namespace {

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
    // Only A to Z are folded, so bytes above 127 must be equal and the locale plays no part.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<std::string> match_entry(const std::filesystem::path& folder, std::string_view name) {
    std::error_code error;
    std::vector<std::string> matches;
    // An error ends the loop without throwing; names gathered before it still count.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (entry == name) return entry;
        if (same_name_ignoring_case(entry, name)) matches.push_back(std::move(entry));
    }
    if (matches.empty()) return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

std::vector<std::string_view> split_components(std::string_view dos_path) {
    std::vector<std::string_view> parts;
    while (!dos_path.empty()) {
        const auto cut = dos_path.find('\\');
        const auto part = dos_path.substr(0, cut);
        if (!part.empty()) parts.push_back(part);
        if (cut == std::string_view::npos) break;
        dos_path.remove_prefix(cut + 1);
    }
    return parts;
}

}  // namespace

ResolvedPath resolve_dos_path(const std::filesystem::path& base, std::string_view dos_path) {
    const auto parts = split_components(dos_path);
    if (parts.empty()) return {base, PathLookup::folder_missing};
    std::filesystem::path current = base;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        std::error_code error;
        const auto entry = match_entry(current, parts[i]);
        // is_directory follows symbolic links, so a link to a folder will do.
        if (!entry || !std::filesystem::is_directory(current / *entry, error))
            return {current / std::string(entry.value_or(std::string(parts[i]))),
                    PathLookup::folder_missing};
        current /= *entry;
    }
    const auto last = parts.back();
    if (const auto entry = match_entry(current, last)) return {current / *entry, PathLookup::found};
    return {current / std::string(last), PathLookup::file_missing};
}

std::filesystem::path dos_path_below(const std::filesystem::path& base, std::string_view dos_path) {
    std::filesystem::path path = base;
    for (const std::string_view part : split_components(dos_path)) path /= std::string(part);
    return path;
}

}  // namespace platform
