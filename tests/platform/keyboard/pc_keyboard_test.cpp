// The PC keyboard through both live hosts' adapters: each case is what a user does, as the
// window's SDL events and as the page's keyboard events report it, and the key strings the
// program gets.
#include "platform/keyboard/pc_keyboard.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sdl_keys.h"
#include "platform/web/page_keys.h"

namespace platform {
namespace {

using Keys = std::vector<KeyString>;
using keyboard::HostKey;

// The key string of a key that has no character, by its scan code. Modifiers move a function key
// to other codes: F1 alone is 59 and F10 is 68, while Shift+F10 is 93, Ctrl+F1 is 94 and Alt+F10
// is 113.
KeyString ext(int scan_code) {
    return extended_key(static_cast<unsigned char>(scan_code));
}
// Takes an int so that the cases can write codes above 127 as plain numbers; 0xFD fits an unsigned
// char as 253. A letter held with Ctrl is its place in the alphabet, so Ctrl+A is chr(1) and
// Ctrl+Z is chr(26).
KeyString chr(int code) {
    return character_key(static_cast<unsigned char>(code));
}

// --- The window's events.

using SdlEvents = std::vector<SDL_Event>;

// The scancode is the key's place on the keyboard, the keycode what the layout in use puts there.
// The two are given apart because they can differ: Ctrl+Z on QWERTZ has the place of Y and the
// keycode of z. The modifiers are the state that the event itself carries.
SDL_Event sdl_key(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = modifiers;
    return event;
}
// A list of one event, so that presses, releases and texts can be joined with + into a longer run.
// A press brings no character with it, which suits the keys that type nothing and the letters held
// with Ctrl or Alt.
SdlEvents down(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers = KMOD_NONE) {
    return {sdl_key(SDL_KEYDOWN, scancode, keycode, modifiers)};
}
// The modifiers are those still held once the key is up, so letting go of Alt passes nothing or
// just the lock. The keycode is 0 because the cases tell a release by its scancode.
SdlEvents up(SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE) {
    return {sdl_key(SDL_KEYUP, scancode, 0, modifiers)};
}
SdlEvents text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // A text shorter than the field is padded with zeros, which ends it. At most one byte less
    // than the field is copied, so a longer text would be cut, possibly inside a character.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return {event};
}
// Not a key event, yet the keyboard has to hear of it: losing the focus makes it forget a code
// typed with Alt, whether the digits are unfinished or Alt has just been let go.
SdlEvents sdl_focus_lost() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return {event};
}
// A printable key: its press, then its text, as SDL sends them.
SdlEvents typed(SDL_Scancode scancode, SDL_Keycode keycode, const char* utf8,
                Uint16 modifiers = KMOD_NONE) {
    // The press has to come before its text. When the press ends a Pause, the keyboard must know
    // that before the text arrives, since the text is swallowed along with the press.
    SdlEvents events = down(scancode, keycode, modifiers);
    events.push_back(text(utf8)[0]);
    return events;
}

// --- The page's events.

using PageEvents = std::vector<web::PageEvent>;
constexpr std::uint32_t none = 0;
// The modifiers are bits, joined with | when several are held. AltGr has a bit of its own so that
// it can be told from Alt: Alt+V would give a scan code, while AltGr+V types its @.
constexpr std::uint32_t shift = web::shift_modifier;
constexpr std::uint32_t ctrl = web::ctrl_modifier;
constexpr std::uint32_t alt = web::alt_modifier;
constexpr std::uint32_t alt_graph = web::alt_graph_modifier;

// The page puts the character into the press itself, where the window sends a text event after it.
// A character of 0 means that the key types nothing. That is also how the page's cases show
// NumLock off: the keypad key then comes without its digit.
PageEvents key_down(const char* code, char32_t character = 0, std::uint32_t modifiers = none) {
    return {{web::key_down_event, code, character, modifiers}};
}
// As with the window's releases, the modifiers are what is still held afterwards: letting go of a
// digit under Alt passes alt, letting go of Alt passes none.
PageEvents key_up(const char* code, std::uint32_t modifiers = none) {
    return {{web::key_up_event, code, 0, modifiers}};
}
// No key belongs to this event, so the code is empty and the character 0.
PageEvents page_focus_lost() {
    return {{web::focus_lost_event, "", 0, none}};
}

// Joins runs of either host's events in the order they happen. The first run is taken by value and
// returned, so the caller's lists stay as they were and a chain of + reads from left to right in
// time.
template <typename Event>
std::vector<Event> operator+(std::vector<Event> first, const std::vector<Event>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Alt held while the digits are typed on the keypad, with NumLock on (SDL sends each digit as
// text as well), Alt still held at the end.
SdlEvents sdl_alt_digits(const std::string& digits, Uint16 lock = KMOD_NUM) {
    // Alt goes down before the first digit, and its press already carries its own bit. The lock is
    // added to each event because SDL reports NumLock among the modifiers.
    SdlEvents events = down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT | lock);
    for (const char digit : digits) {
        // SDL numbers the keypad's digits from 1 to 9 and puts 0 after them, so 0 needs its own
        // branch. For '7' the sum is KP_1 + 6, which is KP_7; '0' in the same sum would land one
        // before KP_1.
        const auto key = digit == '0' ? SDL_SCANCODE_KP_0
                                      : static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + digit - '1');
        // The keycode is left at 0, so the digit has to be found from the scancode alone, with
        // NumLock on or off.
        events = events + down(key, 0, KMOD_LALT | lock);
        // The keyboard must drop this text, or Alt+65 would type 6 and 5 besides the letter. With
        // the lock at KMOD_NONE the keypad types nothing, so there is no text to send.
        if (lock) events = events + text(std::string(1, digit).c_str());
        events = events + up(key, KMOD_LALT | lock);
    }
    return events;
}
// Letting go of Alt turns the digits into a key. The code is cut to one byte as it grows: 300 goes
// 3, 30, then 300 - 256 = 44, and 1000 goes 1, 10, 100, then 1000 - 768 = 232. Alt's own bit is
// gone from the last event; the lock stays.
SdlEvents sdl_alt_code(const std::string& digits, Uint16 lock = KMOD_NUM) {
    return sdl_alt_digits(digits, lock) + up(SDL_SCANCODE_LALT, lock);
}
// The same gesture as sdl_alt_digits, in the page's events. The digits must be '0' to '9', since
// each one is an index into the ten code names.
PageEvents page_alt_digits(const std::string& digits, bool num_lock = true) {
    PageEvents events = key_down("AltLeft", 0, alt);
    for (const char digit : digits) {
        static const std::string codes[] = {"Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4",
                                            "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9"};
        const char* code = codes[digit - '0'].c_str();
        // With NumLock off the character is 0, but the code name still tells which digit was
        // pressed, so Alt+66 gives 66 either way. Each digit is let go before the next one is
        // pressed, with Alt held throughout.
        events = events + key_down(code, num_lock ? char32_t(digit) : 0, alt) + key_up(code, alt);
    }
    return events;
}
// The release of Alt passes no modifiers. Without it the digits give nothing, which the case
// "nothing while Alt is held" checks by using page_alt_digits alone.
PageEvents page_alt_code(const std::string& digits, bool num_lock = true) {
    return page_alt_digits(digits, num_lock) + key_up("AltLeft");
}

// --- Both through the keyboard.

struct Outcome {
    // In the order the program would read them, so a case also checks that a code typed with Alt
    // comes out before the keys pressed after it.
    Keys keys;
    // Whether a Pause is still in force after the last event. A hold puts no key string into the
    // buffer, so the keys alone could not tell it from a key that does nothing.
    bool holding;
};

// Runs one case through the window's adapter: each SDL event becomes a key event, the keyboard
// turns key events into key strings, and the buffer hands them out. The keyboard and the buffer
// are new at each call, so an Alt or Pause left held by one case can't reach the next.
Outcome through_window(const SdlEvents& events) {
    keyboard::PcKeyboard keyboard;
    KeyBuffer buffer;
    // One SDL event gives at most one key event. An event that gives none is passed over.
    for (const SDL_Event& event : events)
        if (const auto key = sdl::key_event_of(event)) keyboard.take(*key, buffer);
    // Ends the batch, and has to come after the last event and before the buffer is read. A focus
    // loss that follows Alt's release in the same batch still cancels the code, so what Alt+65
    // gives is settled only when the whole batch is known.
    keyboard.events_done(buffer);
    // The hold is read once the batch has ended, so it is the state after the last event. Emptying
    // the buffer below doesn't touch the keyboard.
    Outcome outcome{{}, keyboard.holding()};
    while (!buffer.empty()) outcome.keys.push_back(buffer.pop());
    return outcome;
}

// The page's counterpart of through_window, with the same keyboard behind another adapter. A case
// that passes for one host and fails for the other therefore points to that host's adapter or to
// the events written for it.
Outcome through_page(const PageEvents& events) {
    keyboard::PcKeyboard keyboard;
    KeyBuffer buffer;
    // One page event can give several key events, because its press also holds the character that
    // the window would send apart. They are taken in the order the adapter lists them.
    for (const web::PageEvent& event : events)
        for (const keyboard::KeyEvent& key : web::key_events_of(event)) keyboard.take(key, buffer);
    // Needed here for the same reason as for the window: after Alt+65 a focus loss may still
    // follow in the batch, and the case expects no key then.
    keyboard.events_done(buffer);
    Outcome outcome{{}, keyboard.holding()};
    while (!buffer.empty()) outcome.keys.push_back(buffer.pop());
    return outcome;
}

// One thing a user does, written once for each host, with a single expected result for both. The
// two event lists must describe the same gesture, or the comparison says nothing about the hosts.
struct Case {
    const char* what;
    SdlEvents window;
    PageEvents page;
    // Empty when the gesture must give the program nothing, as for a dead key, a modifier alone or
    // a character the code page lacks.
    Keys expected;
    // False unless a case says otherwise, so the other cases also check that their keys don't
    // leave the keyboard in a hold.
    bool holding = false;
};

// The table is built at the first call and kept, and callers get a reference to it. A new case
// needs both event lists and the keys in the order they are read.
const std::vector<Case>& cases() {
    // Some results need working out. After the focus is lost between 6 and 7 the code must be 7; a
    // digit kept from before would make it 67. Alt+256 wraps to 0 and types nothing. When Alt and
    // Ctrl are both held Alt wins, so F5 gives 108, four above Alt+F1's 104. The grey keys keep
    // their codes with Shift, but with Ctrl they get others: Left goes from 75 to 115.
    static const std::vector<Case> all = {
        // Keys of their own.
        {"Enter", down(SDL_SCANCODE_RETURN, SDLK_RETURN), key_down("Enter"), {chr(13)}},
        {"keypad Enter",
         down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM),
         key_down("NumpadEnter"),
         {chr(13)}},
        {"Shift+Enter",
         down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LSHIFT),
         key_down("Enter", 0, shift),
         {chr(13)}},
        {"Ctrl+Enter",
         down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL),
         key_down("Enter", 0, ctrl),
         {chr(10)}},
        {"Esc", down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), key_down("Escape"), {chr(27)}},
        {"Backspace",
         down(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE),
         key_down("Backspace"),
         {chr(8)}},
        {"Ctrl+Backspace",
         down(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL),
         key_down("Backspace", 0, ctrl),
         {chr(127)}},
        {"Tab", down(SDL_SCANCODE_TAB, SDLK_TAB), key_down("Tab"), {chr(9)}},
        {"Shift+Tab",
         down(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_RSHIFT),
         key_down("Tab", 0, shift),
         {ext(15)}},
        {"Ctrl+Tab gives nothing",
         down(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LCTRL),
         key_down("Tab", 0, ctrl),
         {}},
        // Function keys, with the modifier that counts first: Alt, Ctrl, Shift.
        {"F1", down(SDL_SCANCODE_F1, SDLK_F1), key_down("F1"), {ext(59)}},
        {"F10", down(SDL_SCANCODE_F10, SDLK_F10), key_down("F10"), {ext(68)}},
        {"Shift+F10",
         down(SDL_SCANCODE_F10, SDLK_F10, KMOD_RSHIFT),
         key_down("F10", 0, shift),
         {ext(93)}},
        {"Ctrl+F1", down(SDL_SCANCODE_F1, SDLK_F1, KMOD_LCTRL), key_down("F1", 0, ctrl), {ext(94)}},
        {"Alt+F10",
         down(SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT),
         key_down("F10", 0, alt),
         {ext(113)}},
        {"Alt+Ctrl+F5 is Alt",
         down(SDL_SCANCODE_F5, SDLK_F5, KMOD_LALT | KMOD_LCTRL),
         key_down("F5", 0, alt | ctrl),
         {ext(108)}},
        {"F11 and F12 give nothing",
         down(SDL_SCANCODE_F11, SDLK_F11) + down(SDL_SCANCODE_F12, SDLK_F12),
         key_down("F11") + key_down("F12"),
         {}},
        // The grey keys, whatever NumLock says.
        {"the grey keys",
         down(SDL_SCANCODE_UP, SDLK_UP) + down(SDL_SCANCODE_DOWN, SDLK_DOWN) +
             down(SDL_SCANCODE_LEFT, SDLK_LEFT) + down(SDL_SCANCODE_RIGHT, SDLK_RIGHT) +
             down(SDL_SCANCODE_HOME, SDLK_HOME) + down(SDL_SCANCODE_END, SDLK_END) +
             down(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP) + down(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN) +
             down(SDL_SCANCODE_INSERT, SDLK_INSERT) + down(SDL_SCANCODE_DELETE, SDLK_DELETE),
         key_down("ArrowUp") + key_down("ArrowDown") + key_down("ArrowLeft") +
             key_down("ArrowRight") + key_down("Home") + key_down("End") + key_down("PageUp") +
             key_down("PageDown") + key_down("Insert") + key_down("Delete"),
         {ext(72), ext(80), ext(75), ext(77), ext(71), ext(79), ext(73), ext(81), ext(82),
          ext(83)}},
        {"grey Up with NumLock on",
         down(SDL_SCANCODE_UP, SDLK_UP, KMOD_NUM),
         key_down("ArrowUp"),
         {ext(72)}},
        {"Shift+grey Left",
         down(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LSHIFT),
         key_down("ArrowLeft", 0, shift),
         {ext(75)}},
        {"Ctrl with the grey keys",
         down(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL) +
             down(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL) +
             down(SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL) +
             down(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LCTRL) +
             down(SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL) +
             down(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LCTRL),
         key_down("ArrowLeft", 0, ctrl) + key_down("ArrowRight", 0, ctrl) +
             key_down("End", 0, ctrl) + key_down("PageDown", 0, ctrl) + key_down("Home", 0, ctrl) +
             key_down("PageUp", 0, ctrl),
         {ext(115), ext(116), ext(117), ext(118), ext(119), ext(132)}},
        {"Ctrl+Up and Alt+Up give nothing",
         down(SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL) + down(SDL_SCANCODE_UP, SDLK_UP, KMOD_LALT),
         key_down("ArrowUp", 0, ctrl) + key_down("ArrowUp", 0, alt),
         {}},
        // The keypad moves while it types nothing.
        {"keypad with NumLock off",
         down(SDL_SCANCODE_KP_7, SDLK_KP_7) + down(SDL_SCANCODE_KP_8, SDLK_KP_8) +
             down(SDL_SCANCODE_KP_9, SDLK_KP_9) + down(SDL_SCANCODE_KP_4, SDLK_KP_4) +
             down(SDL_SCANCODE_KP_5, SDLK_KP_5) + down(SDL_SCANCODE_KP_6, SDLK_KP_6) +
             down(SDL_SCANCODE_KP_1, SDLK_KP_1) + down(SDL_SCANCODE_KP_2, SDLK_KP_2) +
             down(SDL_SCANCODE_KP_3, SDLK_KP_3) + down(SDL_SCANCODE_KP_0, SDLK_KP_0) +
             down(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD),
         key_down("Numpad7") + key_down("Numpad8") + key_down("Numpad9") + key_down("Numpad4") +
             key_down("Numpad5") + key_down("Numpad6") + key_down("Numpad1") + key_down("Numpad2") +
             key_down("Numpad3") + key_down("Numpad0") + key_down("NumpadDecimal"),
         {ext(71), ext(72), ext(73), ext(75), ext(77), ext(79), ext(80), ext(81), ext(82),
          ext(83)}},
        {"keypad with NumLock on types",
         typed(SDL_SCANCODE_KP_7, SDLK_KP_7, "7", KMOD_NUM),
         key_down("Numpad7", U'7'),
         {chr('7')}},
        {"Shift+keypad with NumLock on moves",
         down(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT),
         key_down("Numpad8", 0, shift),
         {ext(72)}},
        {"Ctrl+keypad 4 with NumLock off",
         down(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_LCTRL),
         key_down("Numpad4", 0, ctrl),
         {ext(115)}},
        {"keypad minus types",
         typed(SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, "-", KMOD_NUM),
         key_down("NumpadSubtract", U'-'),
         {chr('-')}},
        // Characters, in code page 852.
        {"a letter", typed(SDL_SCANCODE_A, SDLK_a, "a"), key_down("KeyA", U'a'), {chr('a')}},
        {"plus",
         typed(SDL_SCANCODE_EQUALS, SDLK_EQUALS, "+", KMOD_LSHIFT),
         key_down("Equal", U'+', shift),
         {chr('+')}},
        {"space", typed(SDL_SCANCODE_SPACE, SDLK_SPACE, " "), key_down("Space", U' '), {chr(' ')}},
        {"r with caron on the Czech layout",
         typed(SDL_SCANCODE_5, 0x159, "\xC5\x99"),
         key_down("Digit5", U'ř'),
         {chr(0xFD)}},
        {"e with caron",
         typed(SDL_SCANCODE_2, 0x11B, "\xC4\x9B"),
         key_down("Digit2", U'ě'),
         {chr(0xD8)}},
        {"capital C with caron",
         typed(SDL_SCANCODE_C, SDLK_c, "\xC4\x8C", KMOD_CAPS),
         key_down("KeyC", U'Č', shift),
         {chr(0xAC)}},
        {"u with ring",
         typed(SDL_SCANCODE_SEMICOLON, 0x16F, "\xC5\xAF"),
         key_down("Semicolon", U'ů'),
         {chr(0x85)}},
        {"a character the code page lacks",
         typed(SDL_SCANCODE_E, SDLK_e, "\xE2\x82\xAC"),
         key_down("KeyE", U'€'),
         {}},
        {"a dead key", down(SDL_SCANCODE_EQUALS, 0x301), key_down("Equal"), {}},
        // Ctrl: the letter of the layout in use first, else the key's place.
        {"Ctrl+A",
         down(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL),
         key_down("KeyA", U'a', ctrl),
         {chr(1)}},
        {"Ctrl+Shift+M",
         down(SDL_SCANCODE_M, SDLK_m, KMOD_RCTRL | KMOD_LSHIFT),
         key_down("KeyM", U'M', ctrl | shift),
         {chr(13)}},
        {"Ctrl+Z on QWERTZ",
         down(SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL),
         key_down("KeyY", U'z', ctrl),
         {chr(26)}},
        {"Ctrl+letter of a layout without Latin letters",
         down(SDL_SCANCODE_C, 0x441, KMOD_LCTRL),
         key_down("KeyC", U'с', ctrl),
         {chr(3)}},
        {"Ctrl+[ is Esc",
         down(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL),
         key_down("BracketLeft", U'[', ctrl),
         {chr(27)}},
        {"Ctrl+\\",
         down(SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, KMOD_RCTRL),
         key_down("Backslash", U'\\', ctrl),
         {chr(28)}},
        {"Ctrl+] where the layout types another character",
         down(SDL_SCANCODE_RIGHTBRACKET, 0xFA, KMOD_LCTRL),
         key_down("BracketRight", U'ú', ctrl),
         {chr(29)}},
        {"Ctrl+^ (Shift+6)",
         down(SDL_SCANCODE_6, SDLK_6, KMOD_LCTRL | KMOD_LSHIFT),
         key_down("Digit6", U'^', ctrl | shift),
         {chr(30)}},
        {"Ctrl+- on QWERTZ, at the PC's /",
         down(SDL_SCANCODE_SLASH, SDLK_MINUS, KMOD_LCTRL),
         key_down("Slash", U'-', ctrl),
         {chr(31)}},
        {"Ctrl+2 is the NUL key",
         down(SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL),
         key_down("Digit2", U'2', ctrl),
         {ext(3)}},
        {"Ctrl+the key of 2 on AZERTY",
         down(SDL_SCANCODE_2, 0xE9, KMOD_LCTRL),
         key_down("Digit2", U'é', ctrl),
         {ext(3)}},
        {"Ctrl+1 and Ctrl+= give nothing",
         down(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL) +
             down(SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LCTRL),
         key_down("Digit1", U'1', ctrl) + key_down("Equal", U'=', ctrl),
         {}},
        // Alt with a key: its scan code; what Alt types is not text.
        {"Alt with letters",
         down(SDL_SCANCODE_Q, SDLK_q, KMOD_LALT) + down(SDL_SCANCODE_P, SDLK_p, KMOD_LALT) +
             down(SDL_SCANCODE_A, SDLK_a, KMOD_LALT) + down(SDL_SCANCODE_M, SDLK_m, KMOD_LALT) +
             down(SDL_SCANCODE_X, SDLK_x, KMOD_LALT | KMOD_LSHIFT),
         key_down("KeyQ", U'q', alt) + key_down("KeyP", U'p', alt) + key_down("KeyA", U'a', alt) +
             key_down("KeyM", U'm', alt) + key_down("KeyX", U'X', alt | shift),
         {ext(16), ext(25), ext(30), ext(50), ext(45)}},
        {"Alt with the top row",
         down(SDL_SCANCODE_1, SDLK_1, KMOD_LALT) + down(SDL_SCANCODE_0, SDLK_0, KMOD_LALT) +
             down(SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LALT) +
             down(SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LALT),
         key_down("Digit1", U'1', alt) + key_down("Digit0", U'0', alt) +
             key_down("Minus", U'-', alt) + key_down("Equal", U'=', alt),
         {ext(120), ext(129), ext(130), ext(131)}},
        {"Alt with a key the BIOS has no code for",
         down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_LALT) +
             down(SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_LALT),
         key_down("Escape", 0, alt) + key_down("Comma", U',', alt),
         {}},
        {"text while Alt is held is dropped",
         down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT) +
             typed(SDL_SCANCODE_Q, SDLK_q, "q", KMOD_LALT) + up(SDL_SCANCODE_Q, KMOD_LALT) +
             up(SDL_SCANCODE_LALT) + typed(SDL_SCANCODE_W, SDLK_w, "w"),
         key_down("AltLeft", 0, alt) + key_down("KeyQ", U'q', alt) + key_up("KeyQ", alt) +
             key_up("AltLeft") + key_down("KeyW", U'w'),
         {ext(16), chr('w')}},
        {"AltGr types its characters",
         down(SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT) +
             typed(SDL_SCANCODE_V, SDLK_v, "@", KMOD_RALT),
         key_down("AltRight", 0, alt_graph) + key_down("KeyV", U'@', alt_graph),
         {chr('@')}},
        // Codes typed on the keypad with Alt held: (value * 10 + digit) mod 256 each digit,
        // typed once Alt is let go.
        {"Alt+65", sdl_alt_code("65"), page_alt_code("65"), {chr(65)}},
        {"Alt+065", sdl_alt_code("065"), page_alt_code("065"), {chr(65)}},
        {"Alt+255", sdl_alt_code("255"), page_alt_code("255"), {chr(255)}},
        {"Alt+300", sdl_alt_code("300"), page_alt_code("300"), {chr(44)}},
        {"Alt+1000", sdl_alt_code("1000"), page_alt_code("1000"), {chr(232)}},
        {"Alt+256 is 0, no character", sdl_alt_code("256"), page_alt_code("256"), {}},
        {"nothing while Alt is held", sdl_alt_digits("65"), page_alt_digits("65"), {}},
        {"with NumLock off", sdl_alt_code("66", KMOD_NONE), page_alt_code("66", false), {chr(66)}},
        {"the code keeps its place before later keys",
         sdl_alt_code("65") + typed(SDL_SCANCODE_B, SDLK_b, "b", KMOD_NUM) +
             down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NUM),
         page_alt_code("65") + key_down("KeyB", U'b') + key_down("Escape"),
         {chr(65), chr('b'), chr(27)}},
        // The system lets go of the held keys, Alt among them, just before it reports the
        // focus lost.
        {"the focus lost as Alt is let go",
         sdl_alt_code("65") + sdl_focus_lost(),
         page_alt_code("65") + page_focus_lost(),
         {}},
        {"digits before and after the focus lost do not add up",
         sdl_alt_digits("6") + sdl_focus_lost() + sdl_alt_code("7"),
         page_alt_digits("6") + page_focus_lost() + page_alt_code("7"),
         {chr(7)}},
        // Pause holds until the next key, which it swallows, character and all.
        {"Pause holds", down(SDL_SCANCODE_PAUSE, SDLK_PAUSE), key_down("Pause"), {}, true},
        {"Pause again and the modifiers hold on",
         down(SDL_SCANCODE_PAUSE, SDLK_PAUSE) + down(SDL_SCANCODE_PAUSE, SDLK_PAUSE) +
             down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT) + up(SDL_SCANCODE_LSHIFT) +
             down(SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL) + up(SDL_SCANCODE_RCTRL) +
             down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT) + up(SDL_SCANCODE_LALT) +
             down(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS) +
             down(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NUM),
         key_down("Pause") + key_down("Pause") + key_down("ShiftLeft", 0, shift) +
             key_up("ShiftLeft") + key_down("ControlRight", 0, ctrl) + key_up("ControlRight") +
             key_down("AltLeft", 0, alt) + key_up("AltLeft") + key_down("CapsLock") +
             key_down("NumLock"),
         {},
         true},
        {"the key that ends the hold is swallowed with its text",
         down(SDL_SCANCODE_PAUSE, SDLK_PAUSE) +
             down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT) +
             typed(SDL_SCANCODE_A, SDLK_a, "A", KMOD_LSHIFT) + up(SDL_SCANCODE_LSHIFT) + text("A") +
             up(SDL_SCANCODE_A) + typed(SDL_SCANCODE_B, SDLK_b, "b") +
             down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE),
         key_down("Pause") + key_down("ShiftLeft", 0, shift) + key_down("KeyA", U'A', shift) +
             key_up("ShiftLeft") + key_up("KeyA") + key_down("KeyB", U'b') + key_down("Escape"),
         {chr('b'), chr(27)}},
        {"a key without text ends the hold unseen",
         down(SDL_SCANCODE_PAUSE, SDLK_PAUSE) + down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE) +
             up(SDL_SCANCODE_ESCAPE) + down(SDL_SCANCODE_RETURN, SDLK_RETURN),
         key_down("Pause") + key_down("Escape") + key_up("Escape") + key_down("Enter"),
         {chr(13)}},
        {"Ctrl+Pause is Break, which does not hold",
         down(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL) + down(SDL_SCANCODE_RETURN, SDLK_RETURN),
         key_down("Pause", 0, ctrl) + key_down("Enter"),
         {chr(13)}},
        // Modifiers alone.
        {"modifiers alone",
         down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT) +
             down(SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL) +
             down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT) +
             down(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NUM),
         key_down("ShiftLeft", 0, shift) + key_down("ControlRight", 0, ctrl) +
             key_down("AltLeft", 0, alt) + key_down("NumLock"),
         {}},
    };
    return all;
}

// Both hosts are held to the written result and not merely to each other, so a mistake they share
// in the common keyboard still shows.
TEST(PcKeyboard, EachHostsEventsGiveTheProgramTheSameKeyStrings) {
    // The checks below are EXPECTs, so a failing case doesn't stop the ones after it, and the name
    // added to each message tells which gesture and which host went wrong.
    for (const Case& c : cases()) {
        const Outcome window = through_window(c.window);
        EXPECT_EQ(window.keys, c.expected) << "window: " << c.what;
        // Checked apart from the keys: after Pause alone the list of keys is empty, just as after
        // F11, and the hold is the difference.
        EXPECT_EQ(window.holding, c.holding) << "window: " << c.what;
        const Outcome page = through_page(c.page);
        EXPECT_EQ(page.keys, c.expected) << "page: " << c.what;
        EXPECT_EQ(page.holding, c.holding) << "page: " << c.what;
    }
}

// Malformed UTF-8 from the window's text input costs only itself.
TEST(PcKeyboard, WindowTextOfCharactersNotSpelledOutWholeIsLeftOut) {
    // 0xC3 opens a character of two bytes and the text ends before the second, so the x before it
    // is typed and the rest is dropped.
    EXPECT_EQ(through_window(text("x\xC3")).keys, (Keys{chr('x')}));
    // Here 0xC3 is followed by y, which can't continue it. The y must not be lost as its second
    // byte. The escape ends before the y because y is no hexadecimal digit.
    EXPECT_EQ(through_window(text("\xC3y")).keys, (Keys{chr('y')}));
    // 0xA1 can only continue a character, so at the start it is dropped by itself. Reading then
    // goes on: z is typed, and the whole pair 0xC5 0xBD is U+017D, Ž, which code page 852 has at
    // 0xA6.
    EXPECT_EQ(through_window(text("\xA1z\xC5\xBD")).keys, (Keys{chr('z'), chr(0xA6)}));
}

// Checks which presses the host acts on itself. The question is put to host_key_for directly, with
// a key event from each adapter, so no keyboard or buffer takes part.
TEST(PcKeyboard, TheKeysAHostKeepsForItself) {
    // Each row gives one press twice, by SDL scancode and modifiers and by page code and
    // modifiers. Modifiers decide some rows and not others: Shift turns PrintScreen into the
    // desktop's screenshot while Ctrl leaves it as it is, and Shift+F12 records just as F12 does.
    const struct {
        const char* what;
        SDL_Scancode scancode;
        Uint16 sdl_modifiers;
        const char* code;
        std::uint32_t page_modifiers;
        // HostKey::none marks a press that the host leaves alone. These rows guard the borders,
        // such as Enter without Alt, or Insert with neither Ctrl nor Shift.
        HostKey expected;
    } host_cases[] = {
        {"F11", SDL_SCANCODE_F11, KMOD_NONE, "F11", none, HostKey::toggle_fullscreen},
        {"Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT, "Enter", alt, HostKey::toggle_fullscreen},
        {"right Alt+Enter", SDL_SCANCODE_RETURN, KMOD_RALT, "Enter", alt_graph,
         HostKey::toggle_fullscreen},
        {"Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_LALT, "NumpadEnter", alt,
         HostKey::toggle_fullscreen},
        {"PrintScreen", SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, "PrintScreen", none,
         HostKey::screenshot},
        {"F12", SDL_SCANCODE_F12, KMOD_NONE, "F12", none, HostKey::record},
        {"Shift+F12", SDL_SCANCODE_F12, KMOD_LSHIFT, "F12", shift, HostKey::record},
        {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, "Enter", none, HostKey::none},
        {"Ctrl+Enter", SDL_SCANCODE_RETURN, KMOD_LCTRL, "Enter", ctrl, HostKey::none},
        {"F9", SDL_SCANCODE_F9, KMOD_NONE, "F9", none, HostKey::tape},
        {"F10", SDL_SCANCODE_F10, KMOD_NONE, "F10", none, HostKey::none},
        {"Shift+PrintScreen", SDL_SCANCODE_PRINTSCREEN, KMOD_LSHIFT, "PrintScreen", shift,
         HostKey::desktop_screenshot},
        {"Ctrl+PrintScreen", SDL_SCANCODE_PRINTSCREEN, KMOD_LCTRL, "PrintScreen", ctrl,
         HostKey::screenshot},
        {"Ctrl+Insert", SDL_SCANCODE_INSERT, KMOD_LCTRL, "Insert", ctrl, HostKey::copy_text},
        {"Shift+Insert", SDL_SCANCODE_INSERT, KMOD_LSHIFT, "Insert", shift, HostKey::paste},
        {"Insert", SDL_SCANCODE_INSERT, KMOD_NONE, "Insert", none, HostKey::none},
        // With NumLock off the keypad's 0 is Insert, and stays the program's.
        {"Shift+keypad 0", SDL_SCANCODE_KP_0, KMOD_LSHIFT, "Numpad0", shift, HostKey::none},
    };
    for (const auto& c : host_cases) {
        // The keycode is 0 and so is the page's character below, so the choice must rest on the
        // key's place and the modifiers, whatever the layout.
        const auto window = sdl::key_event_of(down(c.scancode, 0, c.sdl_modifiers)[0]);
        // Stops the test before an empty result is dereferenced in the next check.
        ASSERT_TRUE(window) << c.what;
        EXPECT_EQ(keyboard::host_key_for(*window), c.expected) << "window: " << c.what;
        // A press without a character is enough here; the first key event of the list is the one
        // asked about.
        const auto page = web::key_events_of(key_down(c.code, 0, c.page_modifiers)[0]);
        // The list must hold an event before page[0] is read.
        ASSERT_FALSE(page.empty()) << c.what;
        EXPECT_EQ(keyboard::host_key_for(page[0]), c.expected) << "page: " << c.what;
    }
}

// The keyboard's table against the system's own converter, code by code.
TEST(Cp852Codes, EveryUpperCodeAgreesWithTheSystemConverter) {
    // iconv_open takes the target first, so this converts from the code page to Unicode. Naming
    // the byte order in UTF-32LE keeps iconv from writing a byte order mark, which would fill the
    // four bytes meant for the character.
    const iconv_t converter = iconv_open("UTF-32LE", "CP852");
    // iconv_open reports failure by the value -1 and not by a null pointer.
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    // The lower half is left out because ASCII has its own test below.
    for (int code = 128; code < 256; ++code) {
        char in[1] = {static_cast<char>(code)};
        unsigned char out[4] = {};
        // iconv moves both pointers and lowers both counts as it works, so they are set afresh for
        // each code.
        char* in_at = in;
        char* out_at = reinterpret_cast<char*>(out);
        std::size_t in_left = 1, out_left = sizeof out;
        ASSERT_NE(iconv(converter, &in_at, &in_left, &out_at, &out_left),
                  static_cast<std::size_t>(-1));
        // The bytes come lowest first. For code 253 they are 0x59, 0x01, 0, 0, which make 0x159,
        // ř. They must be unsigned: as a signed char, a byte such as 0xC7 would turn negative and
        // set all the bits above it.
        const char32_t character = out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24);
        // The way back: the character the system gives for a code must lead the keyboard's table
        // to that same code. For ř that is 253, the 0xFD of the Czech case above.
        EXPECT_EQ(keyboard::cp852_code(character), code)
            << "U+" << std::hex << std::uint32_t{character};
    }
    iconv_close(converter);
}

// The edges of what text may type. ASCII is the same in code page 852, so the space and the tilde,
// the first and last printable characters, keep their numbers.
TEST(Cp852Codes, PrintableAsciiIsItselfAndControlsAndForeignCharactersAreNothing) {
    EXPECT_EQ(keyboard::cp852_code(U' '), 32);
    EXPECT_EQ(keyboard::cp852_code(U'~'), 126);
    // Nothing, although Enter gives 13: that code comes from the key's press and not from typed
    // text.
    EXPECT_EQ(keyboard::cp852_code(U'\r'), std::nullopt);
    EXPECT_EQ(keyboard::cp852_code(U'\x7f'), std::nullopt);
    // A character missing from the code page gives an empty result and not a substitute such as a
    // question mark, so the keyboard types nothing for it.
    EXPECT_EQ(keyboard::cp852_code(U'€'), std::nullopt);
    EXPECT_EQ(keyboard::cp852_code(U'\x80'), std::nullopt);  // a C1 control, not Ç
}

}  // namespace
}  // namespace platform
