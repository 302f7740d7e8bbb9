#include "platform/keyboard/utf8_text.h"

#include <cstddef>

namespace platform::keyboard {
namespace {

// The length of the sequence this byte begins, and the bits it carries; 0 for a byte that
// begins none.
struct Lead {
    std::size_t length;
    char32_t bits;
};
Lead lead_of(unsigned char byte) {
    if (byte < 0x80) return {1, byte};
    if ((byte & 0xE0) == 0xC0) return {2, byte & 0x1Fu};
    if ((byte & 0xF0) == 0xE0) return {3, byte & 0x0Fu};
    if ((byte & 0xF8) == 0xF0) return {4, byte & 0x07u};
    return {0, 0};
}

constexpr char32_t last_one_byte = 0x7F;
constexpr char32_t last_two_bytes = 0x7FF;
constexpr char32_t last_three_bytes = 0xFFFF;

}  // namespace

std::u32string utf8_decoded(std::string_view utf8) {
    std::u32string characters;
    for (std::size_t at = 0; at < utf8.size();) {
        const Lead lead = lead_of(static_cast<unsigned char>(utf8[at]));
        if (lead.length == 0 || at + lead.length > utf8.size()) {
            characters.push_back(replacement_character);
            ++at;
            continue;
        }
        char32_t character = lead.bits;
        std::size_t taken = 1;
        for (; taken < lead.length; ++taken) {
            const auto byte = static_cast<unsigned char>(utf8[at + taken]);
            if ((byte & 0xC0) != 0x80) break;
            character = (character << 6) | (byte & 0x3Fu);
        }
        if (taken == lead.length) {
            characters.push_back(character);
            at += taken;
        } else {
            characters.push_back(replacement_character);
            ++at;
        }
    }
    return characters;
}

void append_utf8(std::string& out, char32_t c) {
    if (c <= last_one_byte) {
        out += static_cast<char>(c);
    } else if (c <= last_two_bytes) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c <= last_three_bytes) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace platform::keyboard
