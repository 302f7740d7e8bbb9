/*
 * Builds the table of characters a PC code page shows: each of the 256 byte values is turned into
 * a code point through iconv, then the PC's own symbols are written over the control codes. The
 * converter lives for one call of code_page_characters, and failing to open it is what raises a
 * Refusal; a byte iconv cannot convert just becomes 0. The other functions keep no state and serve
 * to compare characters and to print them in messages.
 */
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/keyboard/utf8_text.h"
#include "tools/mkfont/code_page.h"
#include "tools/mkfont/refusal.h"

namespace mkfont {
namespace {

constexpr char32_t no_character = 0;
constexpr int delete_code = 127;

// What the PC's display shows for codes 1..31 in every code page.
constexpr std::array<char32_t, 32> pc_symbols = {
    no_character, U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙',
    U'♂',         U'♀', U'♪', U'♫', U'☼', U'►', U'◄', U'↕', U'‼', U'¶', U'§',
    U'▬',         U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};
constexpr char32_t pc_delete_symbol = U'⌂';

class Converter {
  public:
    explicit Converter(const std::string& code_page) {
        // UTF-32LE where iconv has it; glibc's wide characters are UTF-32 as well.
        handle_ = iconv_open("UTF-32LE", code_page.c_str());
        if (handle_ == invalid()) {
            handle_ = iconv_open("WCHAR_T", code_page.c_str());
            // The two encodings are read back differently, so character() has to know which one
            // was opened.
            wide_characters_ = true;
        }
        if (handle_ == invalid()) throw Refusal("iconv cannot convert code page " + code_page);
    }
    ~Converter() { iconv_close(handle_); }
    // A copy would close the same iconv handle a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    char32_t character(unsigned char code) {
        char in = static_cast<char>(code);
        std::uint8_t out[sizeof(char32_t)] = {};
        char* in_at = &in;
        char* out_at = reinterpret_cast<char*>(out);
        std::size_t in_left = 1;
        std::size_t out_left = sizeof out;
        // Puts the descriptor back in its initial state, so that a failed byte leaves nothing
        // behind for the next code.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // Only a byte that fills all four output bytes counts as a character.
        if (iconv(handle_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
            out_left != 0)
            return no_character;
        static_assert(sizeof(wchar_t) == sizeof(char32_t));
        if (wide_characters_) {
            wchar_t wide;
            std::memcpy(&wide, out, sizeof wide);
            return static_cast<char32_t>(wide);
        }
        // Lowest byte first: AC 20 00 00 gives 0xAC | 0x20 << 8 = U+20AC. The top byte is widened
        // before its shift to keep it out of an int's sign bit.
        return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
    }

  private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t handle_;
    bool wide_characters_ = false;
};

}  // namespace

CodeCharacters code_page_characters(const std::string& iconv_name) {
    Converter converter(iconv_name);
    CodeCharacters characters{};
    for (int code = 0; code < code_count; ++code)
        characters[code] = converter.character(static_cast<unsigned char>(code));
    // Has to follow the loop above, which stored iconv's control characters at these codes.
    for (std::size_t code = 0; code < pc_symbols.size(); ++code)
        characters[code] = pc_symbols[code];
    characters[delete_code] = pc_delete_symbol;
    return characters;
}

char32_t same_shape_as(char32_t character) {
    switch (character) {
        case U'\u00A0':
            return U' ';
        case U'\u00AD':
            return U'-';
        default:
            return character;
    }
}

bool is_letter(char32_t character) {
    // The letters code pages of the PC hold: ASCII's, and Latin-1's and Latin Extended's
    // but for the two signs among them.
    if ((character >= U'A' && character <= U'Z') || (character >= U'a' && character <= U'z'))
        return true;
    return character >= U'\u00C0' && character <= U'\u024F' && character != U'×' &&
           character != U'÷';
}

std::string character_at_code(char32_t character, int code) {
    std::string utf8;
    platform::keyboard::append_utf8(utf8, character);
    char number[32];
    std::snprintf(number, sizeof number, " U+%04X, code %d", static_cast<unsigned>(character),
                  code);
    return utf8 + number;
}

}  // namespace mkfont
