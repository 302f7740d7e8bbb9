#include "platform/headless/json_output.h"

#include <cstdio>

namespace platform::headless {

std::string seconds_text(Microseconds us) {
    std::string text = std::to_string(us / microseconds_per_second);
    const Microseconds fraction = us % microseconds_per_second;
    if (fraction == 0) return text;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06lld", static_cast<long long>(fraction));
    std::string fraction_text(digits);
    fraction_text.erase(fraction_text.find_last_not_of('0') + 1);
    return text + "." + fraction_text;
}

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace platform::headless
