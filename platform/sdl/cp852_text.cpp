#include "platform/sdl/cp852_text.h"

namespace platform::sdl {
namespace {

const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t conversion_failed = static_cast<std::size_t>(-1);

// The length of the UTF-8 sequence this byte begins; 0 for a byte that begins none.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

Cp852Text::Cp852Text() : converter_(iconv_open("CP852", "UTF-8")) {}

Cp852Text::~Cp852Text() {
    if (converter_ != no_converter) iconv_close(converter_);
}

std::string Cp852Text::from_utf8(std::string_view utf8) {
    std::string codes;
    if (converter_ == no_converter) return codes;
    // One character at a time, so that one the code page lacks costs only itself.
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = sequence_length(static_cast<unsigned char>(utf8[at]));
        if (length == 0 || at + length > utf8.size()) {
            ++at;
            continue;
        }
        char sequence[4];
        utf8.copy(sequence, length, at);
        at += length;
        char code[4];
        char* in = sequence;
        std::size_t in_left = length;
        char* out = code;
        std::size_t out_left = sizeof code;
        if (iconv(converter_, &in, &in_left, &out, &out_left) == conversion_failed) {
            iconv(converter_, nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        codes.append(code, out);
    }
    return codes;
}

}  // namespace platform::sdl
