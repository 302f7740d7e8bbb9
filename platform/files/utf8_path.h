#pragma once
// Names are UTF-8 text throughout the program. A path is made from that text, and shown as
// it, through these alone: a system whose own names are wide (Windows) converts them here,
// where a plain string would pass through its narrow code page and lose what it cannot hold.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

inline std::filesystem::path path_from_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace platform
