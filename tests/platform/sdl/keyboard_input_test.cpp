#include "platform/sdl/keyboard_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::sdl {
namespace {

class KeyboardInputTest : public ::testing::Test {
  protected:
    void down(SDL_Scancode scancode, Uint16 modifiers, SDL_Keycode keycode = 0) {
        input.key_down({scancode, keycode, modifiers}, keys);
    }
    void up(SDL_Scancode scancode, Uint16 modifiers) { input.key_up({scancode, 0, modifiers}); }
    void text(const char* utf8) { input.text(utf8, keys); }

    // Alt held while the digits are typed on the keypad, with NumLock on: the keypad sends
    // each digit as text as well.
    void alt_digits(const std::string& digits) {
        down(SDL_SCANCODE_LALT, KMOD_LALT | KMOD_NUM);
        for (const char digit : digits) {
            const auto key = digit == '0'
                                 ? SDL_SCANCODE_KP_0
                                 : static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (digit - '1'));
            down(key, KMOD_LALT | KMOD_NUM);
            text(std::string(1, digit).c_str());
            up(key, KMOD_LALT | KMOD_NUM);
        }
    }
    void release_alt() { up(SDL_SCANCODE_LALT, KMOD_NUM); }

    std::vector<KeyString> taken() {
        std::vector<KeyString> all;
        while (!keys.empty()) all.push_back(keys.pop());
        return all;
    }

    KeyboardInput input;
    KeyBuffer keys;
};

using Keys = std::vector<KeyString>;

KeyString chr(int code) {
    return character_key(static_cast<unsigned char>(code));
}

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
        input.events_done(keys);
        EXPECT_EQ(taken(), c.expected) << c.digits;
    }
}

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
    EXPECT_EQ(taken(), Keys{chr(7)});
}

TEST_F(KeyboardInputTest, TheTypedCodeKeepsItsPlaceBeforeLaterKeys) {
    alt_digits("65");
    release_alt();
    down(SDL_SCANCODE_B, KMOD_NUM, SDLK_b);
    text("b");
    down(SDL_SCANCODE_ESCAPE, KMOD_NUM);
    input.events_done(keys);
    EXPECT_EQ(taken(), (Keys{chr(65), "b", chr(27)}));
}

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

TEST_F(KeyboardInputTest, RightAltTypesTheCharactersOfAltGr) {
    down(SDL_SCANCODE_RALT, KMOD_RALT);
    down(SDL_SCANCODE_V, KMOD_RALT, SDLK_v);
    text("@");
    input.events_done(keys);
    EXPECT_EQ(taken(), Keys{"@"});
}

TEST_F(KeyboardInputTest, TextArrivesInCodePage852) {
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
    down(SDL_SCANCODE_PAUSE, KMOD_NONE, SDLK_PAUSE);  // again, or repeated
    // Shift, Ctrl, Alt and the locks do not end the hold.
    for (const auto modifier : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT,
                                SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR}) {
        down(modifier, KMOD_NONE);
        up(modifier, KMOD_NONE);
    }
    EXPECT_TRUE(input.holding());
    down(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    down(SDL_SCANCODE_A, KMOD_LSHIFT, SDLK_a);  // ends the hold
    EXPECT_FALSE(input.holding());
    text("A");
    up(SDL_SCANCODE_LSHIFT, KMOD_NONE);
    text("A");  // still the swallowed key's, until it is let go
    up(SDL_SCANCODE_A, KMOD_NONE);
    down(SDL_SCANCODE_B, KMOD_NONE, SDLK_b);
    text("b");
    down(SDL_SCANCODE_ESCAPE, KMOD_NONE, SDLK_ESCAPE);
    EXPECT_EQ(taken(), (Keys{chr('b'), chr(27)}));
}

TEST_F(KeyboardInputTest, AKeyWithoutTextEndsTheHoldUnseenAndCtrlPauseDoesNotHold) {
    down(SDL_SCANCODE_PAUSE, KMOD_NONE, SDLK_PAUSE);
    down(SDL_SCANCODE_ESCAPE, KMOD_NONE, SDLK_ESCAPE);
    EXPECT_FALSE(input.holding());
    up(SDL_SCANCODE_ESCAPE, KMOD_NONE);
    down(SDL_SCANCODE_PAUSE, KMOD_LCTRL, SDLK_PAUSE);  // Break
    EXPECT_FALSE(input.holding());
    down(SDL_SCANCODE_RETURN, KMOD_NONE, SDLK_RETURN);
    EXPECT_EQ(taken(), (Keys{chr(13)}));
}

}  // namespace
}  // namespace platform::sdl
