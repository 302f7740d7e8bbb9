/*
 * Turns text into the key strings that type it and gathers the characters that have no code. A
 * Typist follows the column the cursor will reach as the keys are read, since the number of spaces
 * for a tab depends on it. Line ends and tabs are dealt with before a character's code is looked
 * up.
 */
#include "platform/keyboard/paste.h"

#include <algorithm>
#include <cstdio>

#include "platform/keyboard/pc_keyboard.h"
#include "platform/keyboard/utf8_text.h"

namespace platform::keyboard {
namespace {

constexpr char32_t line_feed = U'\n';
constexpr char32_t carriage_return = U'\r';
constexpr char32_t tab = U'\t';

class Typist {
  public:
    // columns must be at least 1 for the clamp; after it column_ stays within 1..columns_.
    Typist(int column, int columns) : column_(std::clamp(column, 1, columns)), columns_(columns) {}

    void character(char32_t c) {
        const auto code = cp852_code(c);
        if (!code) {
            // A character left out writes nothing, so the column stays as it was.
            if (keys_.left_out.find(c) == std::u32string::npos) keys_.left_out += c;
            return;
        }
        write(*code);
    }
    void tab_to_stop() {
        // One space is written even from a stop: column 3 takes six spaces to reach 9, column 9
        // takes eight to reach 17. Wrapping to column 1 ends the loop too.
        do write(' ');
        while ((column_ - 1) % tab_stop_columns != 0);
    }
    void line_end() {
        keys_.keys.push_back(extended_key(scan::down));
        keys_.keys.push_back(extended_key(scan::home));
        column_ = 1;
    }
    PastedKeys take() { return std::move(keys_); }

  private:
    // The cursor moves on with each character written, past the last column to the first.
    void write(unsigned char code) {
        keys_.keys.push_back(character_key(code));
        column_ = column_ == columns_ ? 1 : column_ + 1;
    }

    int column_;
    int columns_;
    PastedKeys keys_;
};

}  // namespace

PastedKeys keys_for_paste(std::u32string_view text, int column, int columns) {
    Typist typist(column, columns);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char32_t c = text[at];
        if (c == carriage_return) {
            // CR LF is one line end, as a lone CR is.
            if (at + 1 < text.size() && text[at + 1] == line_feed) ++at;
            typist.line_end();
        } else if (c == line_feed) {
            typist.line_end();
        } else if (c == tab) {
            typist.tab_to_stop();
        } else {
            typist.character(c);
        }
    }
    return typist.take();
}

std::string named_characters(std::u32string_view characters) {
    std::string names;
    for (const char32_t c : characters) {
        if (!names.empty()) names += ", ";
        // A control character or one broken in the text is named by its number alone.
        if (c >= U' ' && c != replacement_character && !(c >= 0x7F && c < 0xA0)) {
            append_utf8(names, c);
            names += ' ';
        }
        // The longest number is U+, eight hex digits and the closing zero, 11 bytes.
        char number[16];
        std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c));
        names += number;
    }
    return names;
}

}  // namespace platform::keyboard
