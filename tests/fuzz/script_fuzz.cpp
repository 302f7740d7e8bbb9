// Scripts of any text for trelunax-headless. A script that does not parse must give status 2
// and a one-line message naming its first bad line, by the language's rules (first_bad_line);
// a script that parses runs, briefly, without a crash, its events one JSON object a line, and
// ends with status 0 on the help and exit screen or stops at its stop time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/tape/script.h"
#include "platform/tape/script_words.h"
#include "state/program_state.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/reliability/program_watch.h"
#include "tests/support/font_fixture.h"

namespace {

using platform::headless::ActionKind;
using platform::headless::Script;
using platform::tape::ScriptError;

constexpr int script_error_status = 2;
constexpr platform::Microseconds longest_run_us = 200'000;

std::vector<std::uint8_t> help_page;

struct Parsed {
    std::optional<Script> script;
    int bad_line = 0;
    std::string message;
};

Parsed parse(const std::string& text) {
    try {
        return {platform::tape::read_script(text), 0, {}};
    } catch (const ScriptError& error) {
        return {std::nullopt, error.line(), error.what()};
    }
}

// The number of the first bad line, 0 for none. A line may be bad on its own. In a tape (a
// script whose first command is `tape`) a line may be bad for what came before it too: a
// `tape` line but the first command, a key or hold after growth steps, one before the last
// key or hold or after the stop, a second stop or one before the last key or hold. A tape
// with no stop yet may end in a line cut short, which is passed over.
int first_bad_line(const std::string& text) {
    bool commands = false;
    bool tape = false;
    bool stopped = false;
    platform::Microseconds last_input_us = 0;
    platform::Microseconds stop_us = 0;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        ++number;
        if (line.size() > platform::tape::longest_line_bytes) return number;
        if (end == std::string::npos && tape && !stopped) return 0;
        const Parsed alone = parse(line);
        if (!alone.script) return number;
        std::vector<std::string_view> words;
        platform::tape::words_of(line, words);
        if (words.empty() || words[0].starts_with('#')) continue;
        const bool first = !commands;
        commands = true;
        if (words[0] == "tape") {
            if (!first) return number;
            tape = true;
        } else if (words[0] == "stop" && tape) {
            if (stopped || alone.script->stop_us < last_input_us) return number;
            stopped = true;
            stop_us = alone.script->stop_us;
        } else if ((words[0] == "at" || words[0] == "pass") && tape) {
            const platform::tape::Trigger& trigger = alone.script->triggers.front();
            const ActionKind kind = trigger.action.kind;
            if (kind != ActionKind::key && kind != ActionKind::hold) continue;
            if (trigger.kind == platform::tape::TriggerKind::after_pass) return number;
            if (trigger.time_us < last_input_us) return number;
            if (stopped && trigger.time_us > stop_us) return number;
            last_input_us = trigger.time_us;
        }
    }
    return 0;
}

// What the runner itself says of the script on standard input.
std::vector<std::string> runner_problems(const std::string& text, const Parsed& parsed) {
    std::istringstream in(text);
    std::ostringstream errors;
    std::streambuf* const old_in = std::cin.rdbuf(in.rdbuf());
    std::streambuf* const old_errors = std::cerr.rdbuf(errors.rdbuf());
    char program[] = "trelunax-headless";
    char from_input[] = "-";
    char* argv[] = {program, from_input, nullptr};
    const int status = platform::headless::run_headless(2, argv);
    std::cin.rdbuf(old_in);
    std::cerr.rdbuf(old_errors);
    std::vector<std::string> problems;
    if (status != script_error_status) problems.push_back("status " + std::to_string(status));
    const std::string expected = "trelunax-headless: -: line " + std::to_string(parsed.bad_line) +
                                 ": " + parsed.message + "\n";
    if (errors.str() != expected) problems.push_back("message '" + errors.str() + "'");
    if (parsed.message.find('\n') != std::string::npos)
        problems.push_back("the message runs over more than one line");
    return problems;
}

// Events are one JSON object a line, and the last one tells how the run ended.
std::vector<std::string> event_problems(const std::string& events) {
    std::vector<std::string> problems;
    std::istringstream in(events);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (!line.starts_with("{\"t\":") || !line.ends_with("}"))
            problems.push_back("event line '" + line + "'");
        last = line;
    }
    if (last.find("\"event\":\"exit\"") == std::string::npos &&
        last.find("\"event\":\"stopped\"") == std::string::npos)
        problems.push_back("the last event is '" + last + "'");
    return problems;
}

const char* file_for(ActionKind kind) {
    switch (kind) {
        case ActionKind::shot:
            return "shot.png";
        case ActionKind::dump:
            return "dump.json";
        default:
            return "recording.gif";
    }
}

// A script may start a recording twice or stop one that is not running: the run then ends
// at once with an error event.
bool ended_by_recording_error(const std::string& events, int status) {
    const auto last_line = events.rfind('\n', events.size() - 2);
    const std::string last = events.substr(last_line == std::string::npos ? 0 : last_line + 1);
    return status == platform::headless::write_failed_status &&
           last.find("\"event\":\"error\",\"action\":\"record\"") != std::string::npos;
}

// Runs the script briefly; shots, dumps and recordings land in the fuzz folder whatever they
// name.
std::vector<std::string> run_problems(Script script) {
    script.stop_us = std::min(script.stop_us, longest_run_us);
    for (auto& trigger : script.triggers)
        if (trigger.action.kind != ActionKind::key &&
            trigger.action.kind != ActionKind::record_stop)
            trigger.action.file =
                (fuzzing::working_folder() / file_for(trigger.action.kind)).string();
    const std::int32_t clock_cs = script.clock_cs;
    std::ostringstream events;
    platform::headless::HeadlessHost host(std::move(script), events);
    reliability::WatchedRun run(host);
    run.clock_cs = clock_cs;
    run.check_interval = fuzzing::watch_interval_calls;
    const int status = run.run();
    if (ended_by_recording_error(events.str(), status)) return run.watch().problems();
    std::vector<std::string> problems = run.problems(help_page);
    for (const std::string& problem : event_problems(events.str())) problems.push_back(problem);
    return problems;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    help_page = reliability::reference_help_page();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Parsed parsed = parse(text);
    std::vector<std::string> problems;
    const int bad_line = first_bad_line(text);
    if (parsed.bad_line != bad_line)
        problems.push_back("line " + std::to_string(parsed.bad_line) + " named, line " +
                           std::to_string(bad_line) + " is the first bad one");
    for (const std::string& problem :
         parsed.script ? run_problems(*parsed.script) : runner_problems(text, parsed))
        problems.push_back(problem);
    fuzzing::fail_on(problems);
    return 0;
}
