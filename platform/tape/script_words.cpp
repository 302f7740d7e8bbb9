/*
 * Splits script lines into words and turns whole numbers, seconds and times of day from text into
 * values. A text that does not read gives an empty optional, not an exception, so that the caller
 * chooses the words of the refusal. seconds_text and clock_text go the other way and write forms
 * that seconds_of and clock_of read back.
 */
#include "platform/tape/script_words.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace platform::tape {
namespace {

// The same characters as in is_blank, and the two must stay so: words_of counts words by one and
// rest_after_words skips them by the other. The carriage return is among them, so a line ending in
// CR LF reads like any other.
constexpr std::string_view blanks = " \t\r\v\f";

// Asked of every byte of a tape of a million lines: a test, not a search of the blanks.
bool is_blank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r' && c != '\n');
}

}  // namespace

void words_of(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    const std::size_t size = line.size();
    for (std::size_t at = 0; at < size;) {
        if (is_blank(line[at])) {
            ++at;
            continue;
        }
        std::size_t end = at + 1;
        while (end < size && !is_blank(line[end])) ++end;
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

// Skips that many words and trims both ends, keeping blanks within the rest. On a line with too
// few words the position becomes npos, stays so through the later searches and gives an empty
// view.
std::string_view rest_after_words(std::string_view line, std::size_t skip) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < skip; ++i) {
        at = line.find_first_not_of(blanks, at);
        at = line.find_first_of(blanks, at);
    }
    at = line.find_first_not_of(blanks, at);
    if (at == std::string_view::npos) return {};
    return line.substr(at, line.find_last_not_of(blanks) - at + 1);
}

// The whole text must be the number: 3x stops short of the end and is refused, as are a leading
// blank or plus sign.
std::optional<int> whole_number(std::string_view text, int lowest, int highest) {
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || stop != text.data() + text.size() ||
        value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Read as decimal digits, so that a time written to the microsecond reads back exactly; a
// seventh decimal rounds it.
std::optional<Microseconds> seconds_of(std::string_view text) {
    // Either side of the point may be empty, so 5, .5 and 5. all read, but a point alone does not.
    // A second point falls into the fraction and fails the digit test.
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = text.substr(std::min(point + 1, text.size()));
    const auto digits_only = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (whole.size() + fraction.size() == 0 || !digits_only(whole) || !digits_only(fraction))
        return std::nullopt;
    // Leading zeros are dropped so that they do not count towards the limit on digits, which keeps
    // the sums below small.
    const std::string_view seconds =
        whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    constexpr std::size_t most_second_digits = 10;  // past a billion seconds anyway
    if (seconds.size() > most_second_digits) return std::nullopt;
    Microseconds us = 0;
    for (const char digit : seconds) us = us * 10 + (digit - '0');
    us *= microseconds_per_second;
    // What one unit of the current decimal is worth: 1.25 adds 2 times 100000 and 5 times 10000 to
    // 1000000.
    Microseconds place = microseconds_per_second;
    for (std::size_t i = 0; i < fraction.size() && place > 0; ++i) {
        place /= 10;
        us += (fraction[i] - '0') * place;
    }
    constexpr std::size_t microsecond_digits = 6;
    if (fraction.size() > microsecond_digits && fraction[microsecond_digits] >= '5') ++us;
    // Asked after the rounding, which may itself carry the time past the limit.
    if (us > longest_moment_us) return std::nullopt;
    return us;
}

// Written with to_chars, as a tape of a million lines writes a million of them.
std::string seconds_text(Microseconds us) {
    // Expects a time of 0 or more. Zeros at the end are not written: 1250000 gives 1.25 and
    // 2000000 gives 2.
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, us / microseconds_per_second).ptr;
    Microseconds fraction = us % microseconds_per_second;
    if (fraction != 0) {
        *end++ = '.';
        for (Microseconds place = microseconds_per_second / 10; fraction != 0; place /= 10) {
            *end++ = static_cast<char>('0' + fraction / place);
            fraction %= place;
        }
    }
    return std::string(text, end);
}

std::optional<std::int32_t> clock_of(std::string_view text) {
    // The fixed length and places make each substr below exactly two characters, so 9:05:00.00 is
    // refused for want of a leading zero.
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.')
        return std::nullopt;
    const auto h = whole_number(text.substr(0, 2), 0, 23);
    const auto m = whole_number(text.substr(3, 2), 0, 59);
    const auto s = whole_number(text.substr(6, 2), 0, 59);
    const auto cs = whole_number(text.substr(9, 2), 0, 99);
    if (!h || !m || !s || !cs) return std::nullopt;
    // 15:10:10.23 is 54610 seconds, and so 5461023 hundredths.
    return ((*h * 60 + *m) * 60 + *s) * 100 + *cs;
}

std::string clock_text(std::int32_t time_of_day_cs) {
    // A time past midnight begins again from 00:00:00.00.
    const std::int32_t cs = time_of_day_cs % centiseconds_per_day;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", cs / 360000, cs / 6000 % 60,
                  cs / 100 % 60, cs % 100);
    return text;
}

}  // namespace platform::tape
