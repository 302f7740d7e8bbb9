#include "platform/tape/script_words.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace platform::tape {
namespace {

constexpr Microseconds longest_run_us = 1'000'000'000LL * microseconds_per_second;

std::optional<int> whole_number(std::string_view text, int lowest, int highest) {
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || stop != text.data() + text.size() ||
        value < lowest || value > highest)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<Microseconds> seconds_of(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos)
        return std::nullopt;
    double seconds = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc{} || stop != text.data() + text.size()) return std::nullopt;
    const double us = std::round(seconds * microseconds_per_second);
    if (!(us <= static_cast<double>(longest_run_us))) return std::nullopt;
    return static_cast<Microseconds>(us);
}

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

std::optional<std::int32_t> clock_of(std::string_view text) {
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.')
        return std::nullopt;
    const auto h = whole_number(text.substr(0, 2), 0, 23);
    const auto m = whole_number(text.substr(3, 2), 0, 59);
    const auto s = whole_number(text.substr(6, 2), 0, 59);
    const auto cs = whole_number(text.substr(9, 2), 0, 99);
    if (!h || !m || !s || !cs) return std::nullopt;
    return ((*h * 60 + *m) * 60 + *s) * 100 + *cs;
}

std::string clock_text(std::int32_t time_of_day_cs) {
    const std::int32_t cs = time_of_day_cs % centiseconds_per_day;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", cs / 360000, cs / 6000 % 60,
                  cs / 100 % 60, cs % 100);
    return text;
}

}  // namespace platform::tape
