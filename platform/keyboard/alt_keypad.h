#pragma once
// A character typed as its decimal code on the numeric keypad while Alt is held: each digit
// makes value = (value * 10 + digit) mod 256, and the value counts once Alt is let go.
#include <optional>

namespace platform {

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
