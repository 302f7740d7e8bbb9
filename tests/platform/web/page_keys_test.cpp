/*
 * Tests how key events of a web page become key strings, at two levels. key_string_for maps a
 * single event, so a table of events and expected strings covers it. PageKeyboard remembers things
 * between events, the Alt code being typed and the Pause hold, so its tests play sequences of
 * key_down, key_up and focus_lost and then look at what reached the KeyBuffer. The last two tests
 * check cp852_code against iconv and against picked characters.
 */
#include "platform/web/page_keys.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace platform::web {
namespace {

KeyString ext(int scan_code) {
    return extended_key(static_cast<unsigned char>(scan_code));
}
KeyString chr(int code) {
    return character_key(static_cast<unsigned char>(code));
}

// One event and the string it must give; an empty expected string means that the key gives
// nothing.
struct KeyCase {
    const char* what;
    PageKey key;
    KeyString expected;
};

constexpr std::uint32_t none = 0;

// A PageKey holds the key's position on the keyboard, the character the layout gives there (0 for
// none) and the modifiers held. The Ctrl cases fix which of the two decides: KeyY giving z yields
// 26, the code of Ctrl+Z, so a Latin character wins over the position, while KeyC giving a
// Cyrillic letter yields 3, so the position is the fallback. For keypad keys the character tells
// NumLock: Numpad7 without one is Home, with '7' it is the digit.
const KeyCase key_cases[] = {
    {"Enter", {"Enter", 0, none}, chr(13)},
    {"keypad Enter", {"NumpadEnter", 0, none}, chr(13)},
    {"Ctrl+Enter", {"Enter", 0, ctrl_held}, chr(10)},
    {"Esc", {"Escape", 0, none}, chr(27)},
    {"Backspace", {"Backspace", 0, none}, chr(8)},
    {"Ctrl+Backspace", {"Backspace", 0, ctrl_held}, chr(127)},
    {"Tab", {"Tab", 0, none}, chr(9)},
    {"Shift+Tab", {"Tab", 0, shift_held}, ext(15)},
    {"F1", {"F1", 0, none}, ext(59)},
    {"F10", {"F10", 0, none}, ext(68)},
    {"Shift+F1", {"F1", 0, shift_held}, ext(84)},
    {"Ctrl+F10", {"F10", 0, ctrl_held}, ext(103)},
    {"Alt+F1", {"F1", 0, alt_held}, ext(104)},
    {"F11 is the page's", {"F11", 0, none}, {}},
    {"Up", {"ArrowUp", 0, none}, ext(72)},
    {"Down", {"ArrowDown", 0, none}, ext(80)},
    {"Left", {"ArrowLeft", 0, none}, ext(75)},
    {"Right", {"ArrowRight", 0, none}, ext(77)},
    {"Home", {"Home", 0, none}, ext(71)},
    {"End", {"End", 0, none}, ext(79)},
    {"PgUp", {"PageUp", 0, none}, ext(73)},
    {"PgDn", {"PageDown", 0, none}, ext(81)},
    {"Insert", {"Insert", 0, none}, ext(82)},
    {"Delete", {"Delete", 0, none}, ext(83)},
    {"Ctrl+Home", {"Home", 0, ctrl_held}, ext(119)},
    {"Ctrl+Up has no code", {"ArrowUp", 0, ctrl_held}, {}},
    {"keypad 7 without NumLock", {"Numpad7", 0, none}, ext(71)},
    {"keypad 7 with NumLock types", {"Numpad7", U'7', none}, chr('7')},
    {"keypad point without NumLock", {"NumpadDecimal", 0, none}, ext(83)},
    {"plus", {"Equal", U'+', shift_held}, chr('+')},
    {"keypad minus", {"NumpadSubtract", U'-', none}, chr('-')},
    {"space", {"Space", U' ', none}, chr(' ')},
    {"r with caron", {"Digit5", U'ř', none}, chr(253)},
    {"capital C with caron", {"KeyC", U'Č', shift_held}, chr(172)},
    {"u with ring", {"Semicolon", U'ů', none}, chr(133)},
    {"a character the code page lacks", {"KeyE", U'€', none}, {}},
    {"a dead key", {"Equal", 0, none}, {}},
    {"Ctrl+A", {"KeyA", U'a', ctrl_held}, chr(1)},
    {"Ctrl+Z on QWERTZ", {"KeyY", U'z', ctrl_held}, chr(26)},
    {"Ctrl+letter of a layout without Latin letters", {"KeyC", U'с', ctrl_held}, chr(3)},
    {"Ctrl+[", {"BracketLeft", U'[', ctrl_held}, chr(27)},
    {"Ctrl+\\", {"Backslash", U'\\', ctrl_held}, chr(28)},
    {"Ctrl+6", {"Digit6", U'6', ctrl_held}, chr(30)},
    {"Ctrl+2 is the NUL key", {"Digit2", U'2', ctrl_held}, ext(3)},
    {"Ctrl+] where the layout types another character", {"BracketRight", U'ú', ctrl_held}, chr(29)},
    {"Alt+X", {"KeyX", U'x', alt_held}, ext(45)},
    {"Alt+1", {"Digit1", U'1', alt_held}, ext(120)},
    {"Alt+0", {"Digit0", U'0', alt_held}, ext(129)},
    {"Alt+minus", {"Minus", U'-', alt_held}, ext(130)},
    {"Alt+equals", {"Equal", U'=', alt_held}, ext(131)},
    {"Alt with a key the BIOS has no code for", {"Comma", U',', alt_held}, {}},
};

TEST(PageKeys, EachKeyGivesTheWindowsKeyString) {
    for (const KeyCase& c : key_cases) EXPECT_EQ(key_string_for(c.key), c.expected) << c.what;
}

// Presses Alt and types the digits, but leaves Alt down: the code is delivered at Alt's release,
// which the caller must send itself. The digits carry no character, only their position and the
// Alt flag.
void type_code(PageKeyboard& keyboard, KeyBuffer& keys, std::initializer_list<const char*> digits) {
    keyboard.key_down({"AltLeft", 0, alt_held}, keys);
    for (const char* digit : digits) {
        keyboard.key_down({digit, 0, alt_held}, keys);
        keyboard.key_up({digit, 0, alt_held}, keys);
    }
}

TEST(PageKeyboard, AltAndKeypadDigitsTypeTheCodeOnceAltIsLetGo) {
    KeyBuffer keys;
    PageKeyboard keyboard;
    type_code(keyboard, keys, {"Numpad2", "Numpad5", "Numpad3"});
    EXPECT_TRUE(keys.empty()) << "nothing while Alt is held";
    // The release carries no modifiers, because Alt is already up when the event is made.
    keyboard.key_up({"AltLeft", 0, none}, keys);
    EXPECT_EQ(keys.pop(), chr(253));
    // A second code on the same keyboard shows that the count starts afresh: with 253 still in it,
    // the digits would make 2531000, which is 184 mod 256, not 232. Releasing the other Alt key
    // ends the code just as well.
    type_code(keyboard, keys, {"Numpad1", "Numpad0", "Numpad0", "Numpad0"});
    keyboard.key_up({"AltRight", 0, none}, keys);
    EXPECT_EQ(keys.pop(), chr(232)) << "1000 mod 256";
    EXPECT_TRUE(keys.empty());
}

TEST(PageKeyboard, AZeroCodeAndAFocusLostTypeNothing) {
    KeyBuffer keys;
    PageKeyboard keyboard;
    keyboard.key_down({"Numpad0", 0, alt_held}, keys);
    keyboard.key_up({"AltRight", 0, none}, keys);
    // 65 would type a capital A at the release, but losing the focus in between discards the
    // digits. No press of Alt itself is sent here; the flag on the digits is enough to start a
    // code.
    keyboard.key_down({"Numpad6", 0, alt_held}, keys);
    keyboard.key_down({"Numpad5", 0, alt_held}, keys);
    keyboard.focus_lost();
    keyboard.key_up({"AltLeft", 0, none}, keys);
    EXPECT_TRUE(keys.empty());
}

TEST(PageKeyboard, PauseHoldsUntilTheNextKeyWhichIsSwallowed) {
    KeyBuffer keys;
    PageKeyboard keyboard;
    keyboard.key_down({"Pause", 0, none}, keys);
    EXPECT_TRUE(keyboard.holding());
    // None of these may end the hold or leave anything in the buffer; the pop further down would
    // otherwise find it before the b.
    for (const PageKey& key : {PageKey{"Pause", 0, none}, PageKey{"ShiftLeft", 0, shift_held},
                               PageKey{"NumLock", 0, none}, PageKey{"AltLeft", 0, alt_held}})
        keyboard.key_down(key, keys);
    EXPECT_TRUE(keyboard.holding()) << "Pause again and the modifiers hold on";
    keyboard.key_down({"KeyA", U'a', none}, keys);
    EXPECT_FALSE(keyboard.holding());
    keyboard.key_down({"KeyB", U'b', none}, keys);
    EXPECT_EQ(keys.pop(), chr('b')) << "the key that ended the hold is gone";
    EXPECT_TRUE(keys.empty());
    // The hold is already over here, so this shows that Pause with Ctrl does not start a new one.
    keyboard.key_down({"Pause", 0, ctrl_held}, keys);
    EXPECT_FALSE(keyboard.holding()) << "Ctrl+Pause is Break";
}

// The page's table against the system's own converter, code by code.
TEST(Cp852Codes, EveryUpperCodeAgreesWithTheSystemConverter) {
    // The byte order is named so that iconv writes no byte order mark, which would take up the
    // four bytes meant for the character.
    const iconv_t converter = iconv_open("UTF-32LE", "CP852");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    for (int code = 128; code < 256; ++code) {
        char in[1] = {static_cast<char>(code)};
        unsigned char out[4] = {};
        // iconv moves these pointers on and counts the sizes down as it converts, so they are set
        // anew for each code, apart from the arrays.
        char* in_at = in;
        char* out_at = reinterpret_cast<char*>(out);
        std::size_t in_left = 1, out_left = sizeof out;
        ASSERT_NE(iconv(converter, &in_at, &in_left, &out_at, &out_left),
                  static_cast<std::size_t>(-1));
        const char32_t character = out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24);
        EXPECT_EQ(cp852_code(character), code) << "U+" << std::hex << std::uint32_t{character};
    }
    iconv_close(converter);
}

TEST(Cp852Codes, PrintableAsciiIsItselfAndControlsAndForeignCharactersAreNothing) {
    EXPECT_EQ(cp852_code(U' '), 32);
    EXPECT_EQ(cp852_code(U'~'), 126);
    EXPECT_EQ(cp852_code(U'ř'), 253);
    EXPECT_EQ(cp852_code(U'\r'), std::nullopt);
    EXPECT_EQ(cp852_code(U'\x7f'), std::nullopt);
    EXPECT_EQ(cp852_code(U'€'), std::nullopt);
    EXPECT_EQ(cp852_code(U'\x80'), std::nullopt);  // a C1 control, not Ç
}

}  // namespace
}  // namespace platform::web
