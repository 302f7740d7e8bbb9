#pragma once
// The PC keyboard BIOS as every host's keyboard gives it to the program alike: its buffer of
// key strings, its codes for keys with Shift, Ctrl or Alt, and characters typed as their code
// on the numeric keypad with Alt held.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

#include "platform/keyboard/key_string.h"

namespace platform {

// The keyboard buffer: 15 key strings, first in, first out; a key put into a full buffer is
// dropped, as the BIOS drops it.
inline constexpr std::size_t key_buffer_capacity = 15;

class KeyBuffer {
  public:
    // Told of every key put in, before the buffer takes or drops it: the run kept as a tape.
    using Watch = std::function<void(const KeyString&)>;
    void watch(Watch watch) { watch_ = std::move(watch); }

    // False, the key dropped, when the buffer is full or the key empty.
    bool push(const KeyString& key) {
        if (key.empty()) return false;
        if (watch_) watch_(key);
        if (count_ == key_buffer_capacity) return false;
        keys_[(head_ + count_) % key_buffer_capacity] = key;
        ++count_;
        return true;
    }
    // Empty when no key waits.
    KeyString pop() {
        if (count_ == 0) return {};
        KeyString key = std::move(keys_[head_]);
        head_ = (head_ + 1) % key_buffer_capacity;
        --count_;
        return key;
    }
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    void clear() { head_ = count_ = 0; }

  private:
    std::array<KeyString, key_buffer_capacity> keys_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    Watch watch_;
};

// A character typed as its decimal code on the numeric keypad while Alt is held: each digit
// makes value = (value * 10 + digit) mod 256, and the value counts once Alt is let go.
class AltKeypad {
  public:
    void add_digit(int digit) { value_ = (value_ * 10 + digit) % code_count; }
    // The code typed since the last take or forget; 0 is no character.
    std::optional<unsigned char> take() {
        const int value = value_;
        forget();
        if (value == 0) return std::nullopt;
        return static_cast<unsigned char>(value);
    }
    void forget() { value_ = 0; }

  private:
    static constexpr int code_count = 256;
    int value_ = 0;
};

}  // namespace platform

namespace platform::bios {

inline constexpr int function_key_count = 10;
inline constexpr unsigned char shift_f1 = 84;
inline constexpr unsigned char ctrl_f1 = 94;
inline constexpr unsigned char alt_f1 = 104;
inline constexpr unsigned char alt_1 = 120;  // Alt with the digits 1..9, 0 of the top row
inline constexpr unsigned char alt_minus = 130;
inline constexpr unsigned char alt_equals = 131;
inline constexpr int letter_count = 26;
inline constexpr unsigned char none = 0;
inline constexpr unsigned char ctrl_2_scan_code = 3;  // the NUL key

// The scan code of each letter key, A to Z, which Alt with the letter gives.
inline constexpr std::array<unsigned char, letter_count> letter_scan_codes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct Navigation {
    unsigned char plain;
    unsigned char with_ctrl;  // none where the BIOS gives nothing for Ctrl with the key
};

inline constexpr Navigation home_key{scan::home, 119};
inline constexpr Navigation up_key{scan::up, none};
inline constexpr Navigation page_up_key{scan::page_up, 132};
inline constexpr Navigation left_key{scan::left, 115};
inline constexpr Navigation right_key{scan::right, 116};
inline constexpr Navigation end_key{scan::end, 117};
inline constexpr Navigation down_key{scan::down, none};
inline constexpr Navigation page_down_key{scan::page_down, 118};
inline constexpr Navigation insert_key{scan::insert, none};
inline constexpr Navigation delete_key{scan::del, none};

// F1..F10 (index 0..9), with the modifier that counts first: Alt, then Ctrl, then Shift.
enum class FunctionShift { plain, shift, ctrl, alt };
inline KeyString function_key(int index, FunctionShift with) {
    const unsigned char first = with == FunctionShift::alt     ? alt_f1
                                : with == FunctionShift::ctrl  ? ctrl_f1
                                : with == FunctionShift::shift ? shift_f1
                                                               : scan::f1;
    return extended_key(static_cast<unsigned char>(first + index));
}

enum class CtrlHeld { no, yes };
inline KeyString navigation_key(const Navigation& key, CtrlHeld ctrl) {
    const unsigned char code = ctrl == CtrlHeld::yes ? key.with_ctrl : key.plain;
    return code == none ? KeyString{} : extended_key(code);
}

// Ctrl with a letter (index 0..25) gives its place in the alphabet.
inline KeyString ctrl_letter(int index) {
    return character_key(static_cast<unsigned char>(index + 1));
}

}  // namespace platform::bios
