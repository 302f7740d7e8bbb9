// A text pasted as the keys that type it into editor mode.
#include "platform/keyboard/paste.h"

#include <gtest/gtest.h>

namespace platform::keyboard {
namespace {

const KeyString down = extended_key(scan::down);
const KeyString home = extended_key(scan::home);

std::vector<KeyString> typed(std::string_view characters) {
    std::vector<KeyString> keys;
    for (const char c : characters) keys.push_back(KeyString(1, c));
    return keys;
}

std::vector<KeyString> joined(std::initializer_list<std::vector<KeyString>> parts) {
    std::vector<KeyString> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

struct PasteCase {
    const char* what;
    std::u32string text;
    int column;
    std::vector<KeyString> keys;
    std::u32string left_out;
};

TEST(PastedKeys, EachCharacterLineEndAndTabAsTypingWouldGiveIt) {
    const std::vector<PasteCase> cases = {
        // Czech letters by their code page 852 codes: ž 0xA7, l, u, ť 0x9C.
        {"letters", U"žluť ÁÉ", 1, typed("\xA7lu\x9C \xB5\x90"), U""},
        // A no-break space is code 255; a sign the code page has (§ 0xF5) by its code.
        {"codes past the letters", U"\u00A0§", 1, typed("\xFF\xF5"), U""},
        {"line ends of every kind", U"a\nb\r\nc\rd", 1,
         joined({typed("a"),
                 {down, home},
                 typed("b"),
                 {down, home},
                 typed("c"),
                 {down, home},
                 typed("d")}),
         U""},
        {"a tab to the next stop", U"a\tb", 1, typed("a       b"), U""},
        {"a tab at a stop moves a whole stop", U"\tb", 9, typed("        b"), U""},
        {"a tab from the cursor's column", U"\tb", 38, typed("   b"), U""},
        {"a tab near the row's end wraps to the next row's first stop", U"\tb", 79, typed("  b"),
         U""},
        {"a line end sets the tab stops from column 1 again", U"abc\n\tx", 5,
         joined({typed("abc"), {down, home}, typed("        x")}), U""},
        {"what the code page lacks, each named once",
         U"€a😀€\x01"
         U"b\u0007",
         1, typed("ab"), U"€😀\x01\u0007"},
        {"nothing to type", U"€", 1, {}, U"€"},
    };
    for (const PasteCase& c : cases) {
        const PastedKeys pasted = keys_for_paste(c.text, c.column, 80);
        EXPECT_EQ(pasted.keys, c.keys) << c.what;
        EXPECT_EQ(pasted.left_out, c.left_out) << c.what;
    }
}

TEST(PastedKeys, CharactersLeftOutAreNamedWithTheirNumbers) {
    EXPECT_EQ(named_characters(U"€😀"), "€ U+20AC, 😀 U+1F600");
    EXPECT_EQ(named_characters(U"\x01\uFFFD"), "U+0001, U+FFFD");
}

// However many keys, the buffer never holds more than the one not yet read, so none is
// dropped and a key the user presses finds room.
TEST(Paste, PutsOneKeyAtATimeIntoTheBufferAndDropsNone) {
    KeyBuffer buffer;
    std::vector<KeyString> seen;
    buffer.watch([&seen](const KeyString& key) { seen.push_back(key); });
    const std::vector<KeyString> keys = typed(std::string(100, 'x') + "yz");
    Paste paste(keys);
    std::vector<KeyString> read;
    for (int call = 0; call < 1000 && paste.active(); ++call) {
        paste.feed(buffer);
        paste.feed(buffer);
        EXPECT_LE(buffer.size(), 1u);
        if (call % 3 == 0) read.push_back(buffer.pop());
    }
    while (!buffer.empty()) read.push_back(buffer.pop());
    EXPECT_EQ(read, keys);
    EXPECT_EQ(seen, keys);
    EXPECT_EQ(paste.typed(), keys.size());
}

TEST(Paste, StoppedItTypesNoMore) {
    KeyBuffer buffer;
    Paste paste(typed("abc"));
    paste.feed(buffer);
    paste.stop();
    EXPECT_FALSE(paste.active());
    EXPECT_EQ(paste.typed(), 1u);
    buffer.pop();
    paste.feed(buffer);
    EXPECT_TRUE(buffer.empty());
}

}  // namespace
}  // namespace platform::keyboard
