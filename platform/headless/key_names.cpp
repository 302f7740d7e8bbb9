/*
 * Turns a key name from a script into the key string it stands for. The forms are tried in a fixed
 * order: a single printable character, then the two numeric prefixes, then the table of names and
 * the function keys. A name that fits none of them gives an empty result, and it is left to the
 * caller to report it.
 */
#include "platform/headless/key_names.h"

#include <array>
#include <charconv>
#include <utility>

namespace platform::headless {
namespace {

constexpr int function_key_count = 10;

// Accepts a number only if it uses up the whole text and fits a byte: "65" passes, while "",
// "12x", "-1" and "256" give nothing.
std::optional<int> byte_number(std::string_view digits) {
    int value = 0;
    const auto* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc{} || stop != end || value < 0 || value > 255)
        return std::nullopt;
    return value;
}

std::optional<KeyString> named_key(std::string_view name) {
    // Built once, on the first call. Names must match exactly, including case, so "esc" is not
    // found.
    static const std::array<std::pair<std::string_view, KeyString>, 15> named = {{
        {"Space", character_key(' ')},
        {"Enter", character_key(code::enter)},
        {"Esc", character_key(code::esc)},
        {"Backspace", character_key(code::backspace)},
        {"Tab", character_key(code::tab)},
        {"Up", extended_key(scan::up)},
        {"Down", extended_key(scan::down)},
        {"Left", extended_key(scan::left)},
        {"Right", extended_key(scan::right)},
        {"Home", extended_key(scan::home)},
        {"End", extended_key(scan::end)},
        {"PgUp", extended_key(scan::page_up)},
        {"PgDn", extended_key(scan::page_down)},
        {"Insert", extended_key(scan::insert)},
        {"Delete", extended_key(scan::del)},
    }};
    for (const auto& [key_name, key] : named)
        if (key_name == name) return key;
    // Relies on the scan codes from F1 to F10 being consecutive: F3 is scan::f1 + 2.
    for (int n = 1; n <= function_key_count; ++n)
        if (name == "F" + std::to_string(n))
            return extended_key(static_cast<unsigned char>(scan::f1 + n - 1));
    return std::nullopt;
}

}  // namespace

std::optional<KeyString> key_from_name(std::string_view name) {
    // The range starts after the space, which has to be written as Space. This test comes first,
    // so "5" is the character 5 and not code 5.
    if (name.size() == 1 && name[0] >= '!' && name[0] <= '~')
        return character_key(static_cast<unsigned char>(name[0]));
    if (name.starts_with("code:")) {
        const auto value = byte_number(name.substr(5));
        if (value) return character_key(static_cast<unsigned char>(*value));
        // A bad number after the prefix ends the search here; it is not looked up as a name.
        return std::nullopt;
    }
    if (name.starts_with("ext:")) {
        const auto value = byte_number(name.substr(4));
        if (value) return extended_key(static_cast<unsigned char>(*value));
        return std::nullopt;
    }
    return named_key(name);
}

}  // namespace platform::headless
