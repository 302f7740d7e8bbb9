#include "platform/headless/script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>

namespace platform::headless {
namespace {

constexpr Microseconds longest_run_us = 1'000'000'000LL * microseconds_per_second;

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Seconds as a plain decimal number, kept to the microsecond.
std::optional<Microseconds> seconds_of(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    double seconds = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc{} || stop != text.data() + text.size()) return std::nullopt;
    const double us = std::round(seconds * microseconds_per_second);
    if (!(us <= static_cast<double>(longest_run_us))) return std::nullopt;
    return static_cast<Microseconds>(us);
}

std::optional<int> whole_number(std::string_view text, int lowest, int highest) {
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || stop != text.data() + text.size() ||
        value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// HH:MM:SS.CC
std::optional<std::int32_t> clock_of(const std::string& text) {
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.')
        return std::nullopt;
    const auto h = whole_number(std::string_view(text).substr(0, 2), 0, 23);
    const auto m = whole_number(std::string_view(text).substr(3, 2), 0, 59);
    const auto s = whole_number(std::string_view(text).substr(6, 2), 0, 59);
    const auto cs = whole_number(std::string_view(text).substr(9, 2), 0, 99);
    if (!h || !m || !s || !cs) return std::nullopt;
    return ((*h * 60 + *m) * 60 + *s) * 100 + *cs;
}

// The rest of the line after the first `skip` words, as written, for file names.
std::string rest_after_words(const std::string& line, std::size_t skip) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < skip; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
    }
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) return {};
    const auto end = line.find_last_not_of(" \t\r");
    return line.substr(at, end - at + 1);
}

Action action_of(const std::vector<std::string>& words, const std::string& line, int number) {
    if (words.size() < 4) throw ScriptError(number, "the action needs a key name or a file");
    const std::string& verb = words[2];
    if (verb == "key") {
        if (words.size() != 4) throw ScriptError(number, "one key name expected");
        const auto key = key_from_name(words[3]);
        if (!key) throw ScriptError(number, "unknown key name '" + words[3] + "'");
        return {ActionKind::key, *key, {}};
    }
    if ((verb == "shot" || verb == "dump" || verb == "record") &&
        rest_after_words(line, 3).find('\0') != std::string::npos)
        throw ScriptError(number, "a file name cannot hold a NUL byte");
    if (verb == "shot" || verb == "dump")
        return {
            verb == "shot" ? ActionKind::shot : ActionKind::dump, {}, rest_after_words(line, 3)};
    // A file of that name is written as ./stop.
    if (verb == "record") {
        std::string file = rest_after_words(line, 3);
        if (file == "stop") return {ActionKind::record_stop, {}, {}};
        return {ActionKind::record, {}, std::move(file)};
    }
    throw ScriptError(number, "unknown action '" + verb + "'");
}

void parse_line(const std::string& line, int number, Script& script) {
    const auto words = words_of(line);
    if (words.empty() || words[0].starts_with("#")) return;
    const std::string& command = words[0];
    if (command == "clock" || command == "stop") {
        if (words.size() != 2) throw ScriptError(number, "'" + command + "' takes one value");
        if (command == "clock") {
            const auto cs = clock_of(words[1]);
            if (!cs) throw ScriptError(number, "clock must be HH:MM:SS.CC");
            script.clock_cs = *cs;
        } else {
            const auto us = seconds_of(words[1]);
            if (!us) throw ScriptError(number, "stop must be a number of seconds");
            script.stop_us = *us;
        }
        return;
    }
    if (command == "at" || command == "pass") {
        if (words.size() < 2)
            throw ScriptError(number, "'" + command + "' needs a moment and an action");
        Trigger trigger{command == "at" ? TriggerKind::at_time : TriggerKind::after_pass, 0, 0, {}};
        if (trigger.kind == TriggerKind::at_time) {
            const auto us = seconds_of(words[1]);
            if (!us) throw ScriptError(number, "'at' needs a number of seconds");
            trigger.time_us = *us;
        } else {
            const auto pass = whole_number(words[1], 1, 2'000'000'000);
            if (!pass) throw ScriptError(number, "'pass' needs a pass number from 1");
            trigger.pass = *pass;
        }
        trigger.action = action_of(words, line, number);
        const ActionKind kind = trigger.action.kind;
        if (kind != ActionKind::key && kind != ActionKind::record_stop &&
            trigger.action.file.empty())
            throw ScriptError(number, "the action needs a file");
        script.triggers.push_back(std::move(trigger));
        return;
    }
    throw ScriptError(number, "unknown command '" + command + "'");
}

}  // namespace

// Lines are read into room for the longest, so that a line with no end (a device, a huge
// file) is refused, not held.
Script parse_script(std::istream& in) {
    Script script;
    std::string room(longest_line_bytes + 1, '\0');
    for (int number = 1;; ++number) {
        in.getline(room.data(), static_cast<std::streamsize>(room.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (in.bad()) throw ScriptError(0, "the script cannot be read");
        if (in.fail() && !in.eof())
            throw ScriptError(
                number, "the line is longer than " + std::to_string(longest_line_bytes) + " bytes");
        if (in.eof() && got == 0) break;
        // Less the line end taken from it, unless the script ended first.
        parse_line(room.substr(0, in.eof() ? got : got - 1), number, script);
        if (in.eof()) break;
    }
    return script;
}

namespace {

constexpr int function_key_count = 10;

std::optional<int> byte_number(std::string_view digits) {
    int value = 0;
    const auto* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc{} || stop != end || value < 0 || value > 255)
        return std::nullopt;
    return value;
}

std::optional<KeyString> named_key(std::string_view name) {
    static const std::array<std::pair<std::string_view, KeyString>, 15> named = {{
        {"Space", character_key(' ')},
        {"Enter", character_key(code::enter)},
        {"Esc", character_key(code::esc)},
        {"Backspace", character_key(code::backspace)},
        {"Tab", character_key(code::tab)},
        {"Up", extended_key(scan::up)},
        {"Down", extended_key(scan::down)},
        {"Left", extended_key(scan::left)},
        {"Right", extended_key(scan::right)},
        {"Home", extended_key(scan::home)},
        {"End", extended_key(scan::end)},
        {"PgUp", extended_key(scan::page_up)},
        {"PgDn", extended_key(scan::page_down)},
        {"Insert", extended_key(scan::insert)},
        {"Delete", extended_key(scan::del)},
    }};
    for (const auto& [key_name, key] : named)
        if (key_name == name) return key;
    for (int n = 1; n <= function_key_count; ++n)
        if (name == "F" + std::to_string(n))
            return extended_key(static_cast<unsigned char>(scan::f1 + n - 1));
    return std::nullopt;
}

}  // namespace

std::optional<KeyString> key_from_name(std::string_view name) {
    if (name.size() == 1 && name[0] >= '!' && name[0] <= '~')
        return character_key(static_cast<unsigned char>(name[0]));
    if (name.starts_with("code:")) {
        const auto value = byte_number(name.substr(5));
        if (value) return character_key(static_cast<unsigned char>(*value));
        return std::nullopt;
    }
    if (name.starts_with("ext:")) {
        const auto value = byte_number(name.substr(4));
        if (value) return extended_key(static_cast<unsigned char>(*value));
        return std::nullopt;
    }
    return named_key(name);
}

}  // namespace platform::headless
