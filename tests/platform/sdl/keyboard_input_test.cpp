/*
 * Checks the way from SDL key and text events to the key strings that a program reads. The first
 * tests cover plain mappings: key_string_for for keys, window_command_for for the window's own
 * keys and keypad_digit for the keypad. The rest send event sequences through a KeyboardInput into
 * a KeyBuffer, because some results depend on earlier events: codes typed with Alt and the keypad,
 * text dropped while Alt is held, and the hold begun by Pause. A code typed with Alt is complete
 * at the release but reaches the buffer later, at the next key or at events_done.
 */
#include "platform/sdl/keyboard_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::sdl {
namespace {

// The tables use plain int codes; the cast to unsigned char keeps values above 127, such as 132,
// from turning negative on the way.
KeyString ext(int scan_code) {
    return extended_key(static_cast<unsigned char>(scan_code));
}
KeyString chr(int code) {
    return character_key(static_cast<unsigned char>(code));
}

// One key press and the key string it must give. An empty expected string means that the press
// itself yields no key, either because the key has no meaning or because its character arrives
// separately as text.
struct MappingCase {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    Uint16 modifiers;
    KeyString expected;
};

// With Ctrl, a letter gives its place in the alphabet, so M gives 13, the same as Enter. The
// keycode, what the layout types, decides first: scancode Y with keycode z gives 26. If the
// keycode is no Latin letter, the position decides: 0x441 on the C key gives 3. The signs work
// alike: minus gives 31 even on the slash key, while the [ key typing ü still gives 27. F1 to F10
// count up from 59, or from 84 with Shift, 94 with Ctrl and 104 with Alt; Alt goes before Ctrl, so
// Alt+Ctrl+F5 is 104 + 4 = 108.
const MappingCase mapping_cases[] = {
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, chr(13)},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, chr(13)},
    {"Shift+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LSHIFT, chr(13)},
    {"Ctrl+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, chr(10)},
    {"Ctrl+keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RCTRL, chr(10)},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, chr(27)},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, chr(8)},
    {"Ctrl+Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL, chr(127)},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, chr(9)},
    {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_RSHIFT, ext(15)},
    {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, chr(1)},
    {"Ctrl+Shift+M", SDL_SCANCODE_M, SDLK_m, KMOD_RCTRL | KMOD_LSHIFT, chr(13)},
    {"Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, chr(26)},
    // On a QWERTZ layout the key where US has Y types z.
    {"Ctrl+Z on QWERTZ", SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL, chr(26)},
    {"Ctrl+letter of a layout without Latin letters", SDL_SCANCODE_C, 0x441, KMOD_LCTRL, chr(3)},
    {"Ctrl+[ is Esc", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL, chr(27)},
    {"Ctrl+\\", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, KMOD_RCTRL, chr(28)},
    {"Ctrl+]", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, KMOD_LCTRL, chr(29)},
    {"Ctrl+6", SDL_SCANCODE_6, SDLK_6, KMOD_LCTRL, chr(30)},
    {"Ctrl+^ (Shift+6)", SDL_SCANCODE_6, SDLK_6, KMOD_LCTRL | KMOD_LSHIFT, chr(30)},
    {"Ctrl+-", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LCTRL, chr(31)},
    {"Ctrl+2 is the NUL key", SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL, ext(3)},
    {"Ctrl+@ (Shift+2)", SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL | KMOD_LSHIFT, ext(3)},
    {"Ctrl+the key of [ on QWERTZ (ü)", SDL_SCANCODE_LEFTBRACKET, 0xFC, KMOD_LCTRL, chr(27)},
    {"Ctrl+- on QWERTZ, at the PC's /", SDL_SCANCODE_SLASH, SDLK_MINUS, KMOD_LCTRL, chr(31)},
    {"Ctrl+the key of 2 on AZERTY (é)", SDL_SCANCODE_2, 0xE9, KMOD_LCTRL, ext(3)},
    {"Ctrl+1 gives nothing", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, {}},
    {"Ctrl+= gives nothing", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LCTRL, {}},
    {"Pause gives nothing", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, {}},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, ext(59)},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, ext(68)},
    {"Shift+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, ext(84)},
    {"Shift+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_RSHIFT, ext(93)},
    {"Ctrl+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LCTRL, ext(94)},
    {"Ctrl+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LCTRL, ext(103)},
    {"Alt+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, ext(104)},
    {"Alt+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT, ext(113)},
    {"Alt+Ctrl+F5 is Alt", SDL_SCANCODE_F5, SDLK_F5, KMOD_LALT | KMOD_LCTRL, ext(108)},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, ext(72)},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, ext(80)},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, ext(75)},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, ext(77)},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, ext(71)},
    {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, ext(79)},
    {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, ext(73)},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, ext(81)},
    {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, ext(82)},
    {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, ext(83)},
    {"grey Up with NumLock on", SDL_SCANCODE_UP, SDLK_UP, KMOD_NUM, ext(72)},
    {"Shift+grey Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LSHIFT, ext(75)},
    {"Ctrl+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, ext(115)},
    {"Ctrl+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL, ext(116)},
    {"Ctrl+End", SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL, ext(117)},
    {"Ctrl+PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LCTRL, ext(118)},
    {"Ctrl+Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL, ext(119)},
    {"Ctrl+PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LCTRL, ext(132)},
    {"Ctrl+Up gives nothing", SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL, {}},
    {"Alt+Up gives nothing", SDL_SCANCODE_UP, SDLK_UP, KMOD_LALT, {}},
    {"keypad 7 NumLock off", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, ext(71)},
    {"keypad 8 NumLock off", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, ext(72)},
    {"keypad 9 NumLock off", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NONE, ext(73)},
    {"keypad 4 NumLock off", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NONE, ext(75)},
    {"keypad 6 NumLock off", SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NONE, ext(77)},
    {"keypad 1 NumLock off", SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NONE, ext(79)},
    {"keypad 2 NumLock off", SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_NONE, ext(80)},
    {"keypad 3 NumLock off", SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NONE, ext(81)},
    {"keypad 0 NumLock off", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NONE, ext(82)},
    {"keypad . NumLock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, ext(83)},
    {"keypad 5 NumLock off gives nothing", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, {}},
    {"keypad 7 NumLock on types text", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, {}},
    {"keypad . NumLock on types text", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, {}},
    {"Shift+keypad 8 NumLock on moves", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT,
     ext(72)},
    {"Shift+keypad 8 NumLock off types text", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_RSHIFT, {}},
    {"Ctrl+keypad 4 NumLock off", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_LCTRL, ext(115)},
    {"Alt+Q", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, ext(16)},
    {"Alt+P", SDL_SCANCODE_P, SDLK_p, KMOD_LALT, ext(25)},
    {"Alt+A", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, ext(30)},
    {"Alt+L", SDL_SCANCODE_L, SDLK_l, KMOD_LALT, ext(38)},
    {"Alt+Z", SDL_SCANCODE_Z, SDLK_z, KMOD_LALT, ext(44)},
    {"Alt+M", SDL_SCANCODE_M, SDLK_m, KMOD_LALT, ext(50)},
    {"Alt+Shift+X", SDL_SCANCODE_X, SDLK_x, KMOD_LALT | KMOD_LSHIFT, ext(45)},
    {"Alt+1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, ext(120)},
    {"Alt+0", SDL_SCANCODE_0, SDLK_0, KMOD_LALT, ext(129)},
    {"Alt+minus", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LALT, ext(130)},
    {"Alt+equals", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LALT, ext(131)},
    {"Alt+Esc gives nothing", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_LALT, {}},
    // The right Alt may be AltGr: the character it types comes as text.
    {"AltGr+V gives no key", SDL_SCANCODE_V, SDLK_v, KMOD_RALT, {}},
    {"printable letter comes as text", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, {}},
    {"Shift+letter comes as text", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, {}},
    {"space comes as text", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, {}},
    {"keypad plus comes as text", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NUM, {}},
    {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, {}},
    {"Ctrl alone", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, {}},
    {"Alt alone", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, {}},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NUM, {}},
    {"F12 gives nothing", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, {}},
};

// On the keypad, Shift reverses NumLock: keypad 8 with NumLock on and Shift moves up (72), while
// with NumLock off and Shift it types text and gives no key here. If a press gave a key where text
// also arrives, the character would come in twice, hence the empty strings for letters, space and
// keypad plus.
TEST(KeyMapping, GivesTheKeyboardBiosKeyStrings) {
    for (const MappingCase& c : mapping_cases) {
        // The failure names the case, and the loop goes on to the remaining ones.
        EXPECT_EQ(key_string_for({c.scancode, c.keycode, c.modifiers}), c.expected) << c.what;
    }
}

// The keycode is passed as 0, so scancode and modifiers alone must decide and the layout has no
// say. Either Alt works with Enter, though the right one may be AltGr elsewhere. F12 also stands
// in mapping_cases with an empty result, so starting a recording sends no key to the program.
TEST(KeyMapping, WindowCommandsAreTheirOwnKeys) {
    const struct {
        const char* what;
        SDL_Scancode scancode;
        Uint16 modifiers;
        WindowCommand expected;
    } cases[] = {
        {"Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT, WindowCommand::toggle_fullscreen},
        {"right Alt+Enter", SDL_SCANCODE_RETURN, KMOD_RALT, WindowCommand::toggle_fullscreen},
        {"Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_LALT, WindowCommand::toggle_fullscreen},
        {"F11", SDL_SCANCODE_F11, KMOD_NONE, WindowCommand::toggle_fullscreen},
        {"PrintScreen", SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, WindowCommand::screenshot},
        {"F12", SDL_SCANCODE_F12, KMOD_NONE, WindowCommand::record},
        {"Shift+F12", SDL_SCANCODE_F12, KMOD_LSHIFT, WindowCommand::record},
        {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, WindowCommand::none},
        {"Ctrl+Enter", SDL_SCANCODE_RETURN, KMOD_LCTRL, WindowCommand::none},
        {"F10", SDL_SCANCODE_F10, KMOD_NONE, WindowCommand::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window_command_for({c.scancode, 0, c.modifiers}), c.expected) << c.what;
}

// -1 marks a key that is no keypad digit, as 0 is itself a digit. The 1 of the top row does not
// count, which keeps Alt+1 apart from a typed code.
TEST(KeyMapping, KeypadDigitsAreKnownByTheirKeys) {
    EXPECT_EQ(keypad_digit(SDL_SCANCODE_KP_0), 0);
    EXPECT_EQ(keypad_digit(SDL_SCANCODE_KP_1), 1);
    EXPECT_EQ(keypad_digit(SDL_SCANCODE_KP_9), 9);
    EXPECT_EQ(keypad_digit(SDL_SCANCODE_KP_PERIOD), -1);
    EXPECT_EQ(keypad_digit(SDL_SCANCODE_1), -1);
}

// Each test gets a new input and an empty buffer. Within a test both carry over, so table loops
// must leave no key held and no key unread.
class KeyboardInputTest : public ::testing::Test {
  protected:
    // The modifiers are the state after the event, as SDL reports it: pressing Alt already has the
    // Alt bit, and releasing it no longer does. The keycode may stay 0 where the position of the
    // key is enough.
    void down(SDL_Scancode scancode, Uint16 modifiers, SDL_Keycode keycode = 0) {
        input.key_down({scancode, keycode, modifiers}, keys);
    }
    // key_up gets no buffer, so releasing a key cannot deliver anything by itself. A code
    // completed by letting go of Alt has to wait for a later call that has the buffer.
    void up(SDL_Scancode scancode, Uint16 modifiers) { input.key_up({scancode, 0, modifiers}); }
    void text(const char* utf8) { input.text(utf8, keys); }

    // Alt held while the digits are typed on the keypad, with NumLock on: the keypad sends
    // each digit as text as well.
    void alt_digits(const std::string& digits) {
        down(SDL_SCANCODE_LALT, KMOD_LALT | KMOD_NUM);
        for (const char digit : digits) {
            // SDL numbers the keypad keys from 1 to 9 and puts 0 after 9, so 0 needs its own case.
            // For '4' the sum is KP_1 + 3, which is KP_4.
            const auto key = digit == '0'
                                 ? SDL_SCANCODE_KP_0
                                 : static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (digit - '1'));
            down(key, KMOD_LALT | KMOD_NUM);
            // This text must be dropped by the input; otherwise the digits would appear in the
            // buffer next to the code.
            text(std::string(1, digit).c_str());
            up(key, KMOD_LALT | KMOD_NUM);
        }
    }
    // Only NumLock is left in the state, as Alt itself is what goes up.
    void release_alt() { up(SDL_SCANCODE_LALT, KMOD_NUM); }

    // Empties the buffer as it reads, so the next check sees only keys that came after this one.
    std::vector<KeyString> taken() {
        std::vector<KeyString> all;
        while (!keys.empty()) all.push_back(keys.pop());
        return all;
    }

    KeyboardInput input;
    KeyBuffer keys;
};

using Keys = std::vector<KeyString>;

// The value stays within a byte at each digit: 300 goes 3, 30, 300 - 256 = 44, and 1000 goes 1,
// 10, 100, 1000 - 768 = 232. 256 goes 2, 25, 0 and so types nothing, just like a plain 0. Leading
// zeros change nothing.
TEST_F(KeyboardInputTest, AltAndKeypadDigitsTypeTheCodeWhenAltIsReleased) {
    const struct {
        const char* digits;
        Keys expected;
    } cases[] = {
        {"65", {chr(65)}},
        {"065", {chr(65)}},
        {"128", {chr(128)}},
        {"255", {chr(255)}},
        {"300", {chr(44)}},  // (value * 10 + digit) mod 256 at each digit
        {"1000", {chr(232)}},
        {"256", {}},  // 0 is no character
        {"0", {}},
    };
    for (const auto& c : cases) {
        alt_digits(c.digits);
        EXPECT_TRUE(keys.empty()) << c.digits << ": nothing before Alt is released";
        release_alt();
        // Ends the batch of events. With no later key to push the waiting code out, this call
        // delivers it.
        input.events_done(keys);
        EXPECT_EQ(taken(), c.expected) << c.digits;
    }
}

// Without NumLock, keypad 6 would otherwise be the Right key. Each press counts as a digit even
// with no release between them: 6 * 10 + 6 = 66.
TEST_F(KeyboardInputTest, KeypadWithNumLockOffTypesCodesTooAndMovesNothing) {
    down(SDL_SCANCODE_LALT, KMOD_LALT);
    down(SDL_SCANCODE_KP_6, KMOD_LALT);
    down(SDL_SCANCODE_KP_6, KMOD_LALT);
    up(SDL_SCANCODE_LALT, KMOD_NONE);
    input.events_done(keys);
    EXPECT_EQ(taken(), Keys{chr(66)});
}

TEST_F(KeyboardInputTest, LosingTheFocusForgetsTheDigits) {
    // The system lets go of the held keys, Alt among them, just before it reports the loss.
    alt_digits("65");
    // The release completes the code 65, but it is still waiting when the focus goes. If the
    // release delivered it at once, focus_lost would come too late to take it back.
    release_alt();
    input.focus_lost();
    input.events_done(keys);
    EXPECT_TRUE(keys.empty());

    // Digits typed before the focus went and after it came back do not add up.
    alt_digits("6");
    input.focus_lost();
    alt_digits("7");
    release_alt();
    input.events_done(keys);
    // Had the 6 been kept, the code would be 67.
    EXPECT_EQ(taken(), Keys{chr(7)});
}

// events_done comes only after all the keys here, so the waiting code must be delivered when the
// next key or text arrives. Left until the end, it would land behind "b" and Esc.
TEST_F(KeyboardInputTest, TheTypedCodeKeepsItsPlaceBeforeLaterKeys) {
    alt_digits("65");
    release_alt();
    down(SDL_SCANCODE_B, KMOD_NUM, SDLK_b);
    text("b");
    down(SDL_SCANCODE_ESCAPE, KMOD_NUM);
    input.events_done(keys);
    EXPECT_EQ(taken(), (Keys{chr(65), "b", chr(27)}));
}

// Alt+Q already gives the key 16, so a "q" sent along with it must not follow as a second key.
// Once Alt is up, text counts again, even with no key press before it.
TEST_F(KeyboardInputTest, TextWhileAltIsHeldIsDropped) {
    down(SDL_SCANCODE_LALT, KMOD_LALT);
    down(SDL_SCANCODE_Q, KMOD_LALT, SDLK_q);
    text("q");
    up(SDL_SCANCODE_Q, KMOD_LALT);
    up(SDL_SCANCODE_LALT, KMOD_NONE);
    text("w");
    input.events_done(keys);
    EXPECT_EQ(taken(), (Keys{extended_key(16), "w"}));
}

// The right Alt must not drop text as the left one does, or characters typed with AltGr would be
// lost. The press of V adds no key of its own.
TEST_F(KeyboardInputTest, RightAltTypesTheCharactersOfAltGr) {
    down(SDL_SCANCODE_RALT, KMOD_RALT);
    down(SDL_SCANCODE_V, KMOD_RALT, SDLK_v);
    text("@");
    input.events_done(keys);
    EXPECT_EQ(taken(), Keys{"@"});
}

TEST_F(KeyboardInputTest, TextArrivesInCodePage852) {
    // One text may hold several characters, and each becomes a key of its own. What cannot be
    // converted is left out without harm to its neighbours, as the x and y around the euro sign
    // show. A hex escape runs on as long as hex digits follow, so the y may stand right after
    // \xAC, but a letter from a to f could not.
    const struct {
        const char* utf8;
        Keys expected;
    } cases[] = {
        {"a", {"a"}},
        {"+-", {"+", "-"}},
        {"\xC3\xA1", {chr(0xA0)}},                     // á
        {"\xC4\x9B\xC5\xA1", {chr(0xD8), chr(0xE7)}},  // ě š
        {"\xC5\x99", {chr(0xFD)}},                     // ř
        {"\xC5\xAF", {chr(0x85)}},                     // ů
        {"\xC5\xBD", {chr(0xA6)}},                     // Ž
        {"\xE2\x82\xAC", {}},                          // the euro sign is not in the code page
        {"x\xE2\x82\xACy", {"x", "y"}},
        {"\xC3", {}},  // a malformed sequence
    };
    for (const auto& c : cases) {
        text(c.utf8);
        EXPECT_EQ(taken(), c.expected) << c.utf8;
    }
}

// There is no events_done here: these keys enter the buffer during key_down itself. Shift adds
// nothing, and each repeated press of Up counts again.
TEST_F(KeyboardInputTest, KeysWithoutCharactersComeFromKeyPresses) {
    down(SDL_SCANCODE_F1, KMOD_NONE, SDLK_F1);
    down(SDL_SCANCODE_UP, KMOD_NONE, SDLK_UP);
    down(SDL_SCANCODE_UP, KMOD_NONE, SDLK_UP);  // auto-repeat
    down(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, SDLK_LSHIFT);
    EXPECT_EQ(taken(), (Keys{extended_key(59), extended_key(72), extended_key(72)}));
}

TEST_F(KeyboardInputTest, PauseHoldsUntilTheNextKeyWhichItSwallows) {
    down(SDL_SCANCODE_PAUSE, KMOD_NONE, SDLK_PAUSE);
    EXPECT_TRUE(input.holding());
    // Pause is no toggle: if a second press ended the hold, the key's auto-repeat would release it
    // at once.
    down(SDL_SCANCODE_PAUSE, KMOD_NONE, SDLK_PAUSE);  // again, or repeated
    // Shift, Ctrl, Alt and the locks do not end the hold.
    for (const auto modifier : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT,
                                SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR}) {
        down(modifier, KMOD_NONE);
        up(modifier, KMOD_NONE);
    }
    EXPECT_TRUE(input.holding());
    // Shift goes down first, as for a capital letter, and must leave the ending of the hold to the
    // A.
    down(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    down(SDL_SCANCODE_A, KMOD_LSHIFT, SDLK_a);  // ends the hold
    EXPECT_FALSE(input.holding());
    text("A");
    // Letting go of Shift must not end the swallowing, since the A is still down and may repeat
    // its text.
    up(SDL_SCANCODE_LSHIFT, KMOD_NONE);
    text("A");  // still the swallowed key's, until it is let go
    // Only the release of the swallowed key lets text through again, so the "b" below arrives.
    up(SDL_SCANCODE_A, KMOD_NONE);
    down(SDL_SCANCODE_B, KMOD_NONE, SDLK_b);
    text("b");
    down(SDL_SCANCODE_ESCAPE, KMOD_NONE, SDLK_ESCAPE);
    EXPECT_EQ(taken(), (Keys{chr('b'), chr(27)}));
}

// Esc gives its key in the press, not as text, so here the press itself must be swallowed: no 27
// may appear in the result.
TEST_F(KeyboardInputTest, AKeyWithoutTextEndsTheHoldUnseenAndCtrlPauseDoesNotHold) {
    down(SDL_SCANCODE_PAUSE, KMOD_NONE, SDLK_PAUSE);
    down(SDL_SCANCODE_ESCAPE, KMOD_NONE, SDLK_ESCAPE);
    EXPECT_FALSE(input.holding());
    up(SDL_SCANCODE_ESCAPE, KMOD_NONE);
    // With Ctrl held, Pause starts no hold. Otherwise the Enter below would be swallowed as the
    // key that ends it, and the buffer would stay empty.
    down(SDL_SCANCODE_PAUSE, KMOD_LCTRL, SDLK_PAUSE);  // Break
    EXPECT_FALSE(input.holding());
    down(SDL_SCANCODE_RETURN, KMOD_NONE, SDLK_RETURN);
    EXPECT_EQ(taken(), (Keys{chr(13)}));
}

}  // namespace
}  // namespace platform::sdl
