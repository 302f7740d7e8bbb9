/*
 * Checks cp852_code, which gives a Unicode character's code in code page 852 or nullopt, from two
 * sides: codes 128 to 255 are sent through iconv the opposite way and must come back unchanged,
 * and a few picked characters cover printable ASCII, controls and a character the code page lacks.
 */
#include "platform/web/cp852_codes.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace platform::web {
namespace {

// The page's table against the system's own converter, code by code.
TEST(Cp852Codes, EveryUpperCodeAgreesWithTheSystemConverter) {
    const iconv_t converter = iconv_open("UTF-32LE", "CP852");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    for (int code = 128; code < 256; ++code) {
        char in[1] = {static_cast<char>(code)};
        unsigned char out[4] = {};
        char* in_at = in;
        char* out_at = reinterpret_cast<char*>(out);
        std::size_t in_left = 1, out_left = sizeof out;
        ASSERT_NE(iconv(converter, &in_at, &in_left, &out_at, &out_left),
                  static_cast<std::size_t>(-1));
        // Joins the four little-endian bytes by hand, so the host's byte order does not matter: ř
        // arrives as 59 01 00 00 and becomes 0x159.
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
