/*
 * Turns a script into a Script, line by line: the reading loop bounds each line, the line parser
 * chooses by its first word, and a moment's verb goes to a helper that builds the action. Settings
 * overwrite the defaults, so a repeated 'clock' or 'stop' leaves its last value; triggers stay in
 * the order written, unsorted. The first mistake throws a ScriptError with its line number, or 0
 * for a failed read, and no partial script is returned.
 */
#include "platform/headless/script.h"

#include <sstream>
#include <utility>

#include "platform/keyboard/key_names.h"
#include "platform/tape/script_words.h"
#include "platform/tape/tape.h"

namespace platform::headless {
namespace {

using tape::clock_of;
using tape::seconds_of;
using tape::whole_number;

// A tape's keys and holds follow one another in time; a script's other lines may come in any
// order.
struct TapeOrder {
    bool is_tape = false;
    // The latest key or hold; an equal time is accepted, so two keys may share a moment.
    Microseconds last_us = 0;
};

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The rest of the line after the first `skip` words, as written, for file names.
std::string rest_after_words(const std::string& line, std::size_t skip) {
    // Each turn passes blanks and then a word. For "at 1 shot my pic.png" and a skip of 3, it
    // stops at the blank before "my", and the result is "my pic.png". Once a search gives npos,
    // the later ones do too.
    std::size_t at = 0;
    for (std::size_t i = 0; i < skip; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
    }
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) return {};
    // The carriage return of a CRLF script goes with the trailing blanks, or it would end up in
    // the file name.
    const auto end = line.find_last_not_of(" \t\r");
    return line.substr(at, end - at + 1);
}

Action action_of(const std::vector<std::string>& words, const std::string& line, int number) {
    // The least is command, moment, verb and argument, as in "at 1.5 key a".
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
    if (verb == "hold") {
        // A wrong word count and an unreadable number both leave this empty, so one message serves
        // for both.
        const auto held_us = words.size() == 4 ? seconds_of(words[3]) : std::nullopt;
        if (!held_us) throw ScriptError(number, "'hold' takes a number of seconds");
        return {ActionKind::hold, {}, {}, *held_us};
    }
    if (verb == "shot" || verb == "dump")
        return {
            verb == "shot" ? ActionKind::shot : ActionKind::dump, {}, rest_after_words(line, 3)};
    // A file of that name is written as ./stop.
    if (verb == "record") {
        // The whole rest is compared, not the fourth word, so "record stop here" records to the
        // file "stop here".
        std::string file = rest_after_words(line, 3);
        if (file == "stop") return {ActionKind::record_stop, {}, {}};
        return {ActionKind::record, {}, std::move(file)};
    }
    throw ScriptError(number, "unknown action '" + verb + "'");
}

void parse_line(const std::string& line, int number, Script& script, TapeOrder& order) {
    const auto words = words_of(line);
    if (words.empty() || words[0].starts_with("#")) return;
    const std::string& command = words[0];
    if (command == "tape") {
        if (words.size() != 2) throw ScriptError(number, "'tape' takes its version");
        if (const auto problem = tape::version_problem(words[1]))
            throw ScriptError(number, *problem);
        // Moments read before this line would have missed the check of their order.
        if (!script.triggers.empty())
            throw ScriptError(number, "the 'tape' line comes before the moments");
        order.is_tape = true;
        return;
    }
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
        // Other actions and 'pass' triggers are neither checked nor counted: in a tape, a key at
        // 5, a shot at 3 and a key at 6 are accepted.
        if (order.is_tape && trigger.kind == TriggerKind::at_time &&
            (kind == ActionKind::key || kind == ActionKind::hold)) {
            if (trigger.time_us < order.last_us)
                throw ScriptError(number, tape::time_going_back(order.last_us, trigger.time_us));
            order.last_us = trigger.time_us;
        }
        if (kind != ActionKind::key && kind != ActionKind::hold &&
            kind != ActionKind::record_stop && trigger.action.file.empty())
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
    TapeOrder order;
    // getline keeps the last place for its NUL, so the extra byte lets a line of exactly 65536
    // bytes fit.
    std::string room(longest_line_bytes + 1, '\0');
    for (int number = 1;; ++number) {
        in.getline(room.data(), static_cast<std::streamsize>(room.size()));
        // The length comes from this count, not from the NUL that getline adds, so a NUL inside
        // the line survives to be refused in a file name.
        const auto got = static_cast<std::size_t>(in.gcount());
        if (in.bad()) throw ScriptError(0, "the script cannot be read");
        // Reading nothing at the end of the input sets fail as well, so eof has to be ruled out
        // before the line is called too long.
        if (in.fail() && !in.eof())
            throw ScriptError(
                number, "the line is longer than " + std::to_string(longest_line_bytes) + " bytes");
        // After a final line end there is nothing left to read, and no extra empty line is parsed.
        if (in.eof() && got == 0) break;
        // Less the line end taken from it, unless the script ended first.
        parse_line(room.substr(0, in.eof() ? got : got - 1), number, script, order);
        if (in.eof()) break;
    }
    return script;
}

}  // namespace platform::headless
