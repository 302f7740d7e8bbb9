/*
 * Converts UTF-8 to code points and back, and measures a single sequence. Decoding goes by the bit
 * patterns of lead and continuation bytes, and goes on after bad input; the length function also
 * checks value ranges and gives up at the first mismatch. They share no state.
 */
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
// The top bits tell the length: 0xC4 & 0xE0 is 0xC0, so two bytes, carrying 0x04. A continuation
// byte such as 0x8D fits no pattern and gives length 0.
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
        // Checked before the loop below, which may then read every byte of the sequence without
        // passing the end.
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
            // Each continuation byte adds six bits: C4 8D gives 0x04 << 6 | 0x0D = 0x10D.
            character = (character << 6) | (byte & 0x3Fu);
        }
        if (taken == lead.length) {
            characters.push_back(character);
            at += taken;
        } else {
            characters.push_back(replacement_character);
            // Only the lead is skipped, as the byte that broke the sequence may begin one itself:
            // C4 41 gives a replacement, then "A".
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

// Needs at least one byte of text, since the lead is read first.
std::size_t utf8_sequence_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the second byte's range, narrower after some leads
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms of one-byte characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 to E0 9F would be overlong; ED A0 and up would be surrogates, from U+D800.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 below 90 would be overlong; F4 above 8F would pass U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

}  // namespace platform::keyboard
