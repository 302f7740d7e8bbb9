/*
 * Converts between key strings and their names in both directions over one shared table. Reading
 * tries the forms in turn: a single printable character, the two numeric prefixes, the table, then
 * the function keys. Writing looks in the table first and falls back to a number, so a key is
 * written one way but may be read from several: ext:72 reads as the key that is written back as
 * Up.
 */
#include "platform/keyboard/key_names.h"

#include <array>
#include <charconv>
#include <utility>

#include "platform/keyboard/bios_keyboard.h"

namespace platform {
namespace {

constexpr std::string_view character_prefix = "code:";
constexpr std::string_view extended_prefix = "ext:";

// Both directions search this table, so an entry added here is read and written alike.
const std::array<std::pair<std::string_view, KeyString>, 15>& named_keys() {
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
    return named;
}

// from_chars takes a leading minus and stops at the first character that is no digit, hence the
// checks on sign and end: 12x, -1 and 256 all give nothing.
std::optional<int> byte_number(std::string_view digits) {
    int value = 0;
    const auto* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc{} || stop != end || value < 0 || value > 255)
        return std::nullopt;
    return value;
}

// The range starts after the space, which goes by its name in the table.
bool printable(unsigned char code) {
    return code >= '!' && code <= '~';
}

bool function_key_scan(unsigned char scan_code) {
    return scan_code >= scan::f1 && scan_code < scan::f1 + bios::function_key_count;
}

}  // namespace

std::optional<KeyString> key_from_name(std::string_view name) {
    if (name.size() == 1 && printable(static_cast<unsigned char>(name[0])))
        return character_key(static_cast<unsigned char>(name[0]));
    if (name.starts_with(character_prefix)) {
        const auto value = byte_number(name.substr(character_prefix.size()));
        if (value) return character_key(static_cast<unsigned char>(*value));
        return std::nullopt;
    }
    if (name.starts_with(extended_prefix)) {
        const auto value = byte_number(name.substr(extended_prefix.size()));
        if (value) return extended_key(static_cast<unsigned char>(*value));
        return std::nullopt;
    }
    for (const auto& [key_name, key] : named_keys())
        if (key_name == name) return key;
    for (int n = 1; n <= bios::function_key_count; ++n)
        if (name == "F" + std::to_string(n))
            return extended_key(static_cast<unsigned char>(scan::f1 + n - 1));
    return std::nullopt;
}

std::string key_name(const KeyString& key) {
    for (const auto& [name, named] : named_keys())
        if (named == key) return std::string(name);
    // back() needs a key that is not empty.
    const auto last = static_cast<unsigned char>(key.back());
    // The length is settled before the function keys are tried, since the character ; has code 59,
    // the same number as the scan code of F1.
    if (key.size() == 1)
        return printable(last) ? key : std::string(character_prefix) + std::to_string(last);
    if (function_key_scan(last)) return "F" + std::to_string(last - scan::f1 + 1);
    return std::string(extended_prefix) + std::to_string(last);
}

}  // namespace platform
