#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>

#include "platform/keyboard/pc_keyboard.h"

namespace platform::keyboard {
namespace {

constexpr char32_t last_code_point = 0x10FFFF;
constexpr char32_t first_surrogate = 0xD800;
constexpr char32_t last_surrogate = 0xDFFF;

// The system's converter, which the table must agree with: the code, or nothing.
class SystemConverter {
  public:
    SystemConverter() : converter_(iconv_open("CP852", "UTF-32LE")) {}
    ~SystemConverter() {
        if (opened()) iconv_close(converter_);
    }
    bool opened() const { return converter_ != reinterpret_cast<iconv_t>(-1); }

    std::optional<unsigned char> code(char32_t character) {
        char in[4] = {static_cast<char>(character), static_cast<char>(character >> 8),
                      static_cast<char>(character >> 16), static_cast<char>(character >> 24)};
        char out[4] = {};
        char* in_at = in;
        char* out_at = out;
        std::size_t in_left = sizeof in, out_left = sizeof out;
        if (iconv(converter_, &in_at, &in_left, &out_at, &out_left) ==
            static_cast<std::size_t>(-1)) {
            iconv(converter_, nullptr, nullptr, nullptr, nullptr);
            return std::nullopt;
        }
        if (out_at - out != 1) return std::nullopt;
        return static_cast<unsigned char>(out[0]);
    }

  private:
    iconv_t converter_;
};

bool is_control(unsigned char code) {
    return code < 0x20 || code == 0x7F;
}

// Every Unicode character, through the table and through glibc's converter. The converter
// also maps the control characters to themselves; typed text never holds them, they come
// from keys, so the table has none.
TEST(Cp852Table, AgreesWithTheSystemConverterOnEveryCodePoint) {
    SystemConverter system;
    ASSERT_TRUE(system.opened());
    int codes_found = 0;
    for (char32_t character = 0; character <= last_code_point; ++character) {
        if (character >= first_surrogate && character <= last_surrogate) continue;
        auto expected = system.code(character);
        if (expected && is_control(*expected)) expected.reset();
        const auto code = cp852_code(character);
        ASSERT_EQ(code, expected) << "U+" << std::hex << std::uint32_t{character};
        if (code) ++codes_found;
    }
    EXPECT_EQ(codes_found, 256 - 33) << "every code but the controls, once";
}

// The screen's text reads the same table the other way: every code the keyboard types comes
// back as its character, and the controls as nothing.
TEST(Cp852Table, EachCodesCharacterIsTheOneThatTypesIt) {
    for (int code = 0; code < 256; ++code) {
        const auto character = cp852_character(static_cast<unsigned char>(code));
        if (is_control(static_cast<unsigned char>(code))) {
            EXPECT_FALSE(character) << code;
            continue;
        }
        ASSERT_TRUE(character) << code;
        EXPECT_EQ(cp852_code(*character), code);
    }
}

}  // namespace
}  // namespace platform::keyboard
