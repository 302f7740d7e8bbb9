// Tapes of any text, as a page's #tape= link may bring anyone's: the tape reader refuses a text
// with a line of it and one line of words, or gives a tape whose keys and holds follow one
// another until its end; the headless runner reads the same text alike (the same tape, or the
// same refusal, unless the text is no tape at all, which the runner may run as a script); and
// a tape read, written out again, reads back as itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/tape/script.h"
#include "platform/tape/script_messages.h"
#include "platform/tape/tape.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using platform::tape::Script;
using platform::tape::ScriptError;
using platform::tape::Tape;

template <typename Read>
struct Outcome {
    std::optional<Read> read;
    int line = 0;
    std::string message;
};

template <typename Read, typename Reader>
Outcome<Read> outcome_of(Reader reader) {
    try {
        return {reader(), 0, {}};
    } catch (const ScriptError& error) {
        return {std::nullopt, error.line(), error.what()};
    }
}

std::vector<std::string> tape_problems(const Tape& tape, const Outcome<Script>& headless) {
    std::vector<std::string> problems;
    if (!headless.read)
        problems.push_back("the headless runner refuses it: line " + std::to_string(headless.line) +
                           ": " + headless.message);
    else if (!headless.read->is_tape)
        problems.push_back("the headless runner does not read it as a tape");
    else if (!(platform::tape::tape_of(*headless.read) == tape))
        problems.push_back("the headless runner reads another tape");
    platform::Microseconds last_us = 0;
    for (const platform::tape::TapeEvent& event : tape.events) {
        if (event.at_us < last_us) problems.push_back("a line going back in time");
        last_us = event.at_us;
    }
    if (last_us > tape.end_us) problems.push_back("a line after the tape's end");
    if (!platform::tape::tape_text_read_back(tape))
        problems.push_back("written out again, it does not read back as itself");
    return problems;
}

std::vector<std::string> refusal_problems(const Outcome<Tape>& live,
                                          const Outcome<Script>& headless, int lines) {
    std::vector<std::string> problems;
    if (live.line < 0 || live.line > lines + 1)
        problems.push_back("line " + std::to_string(live.line) + " of " + std::to_string(lines));
    if (live.message.empty() || live.message.find('\n') != std::string::npos)
        problems.push_back("the message '" + live.message + "' is not one line");
    if (live.message == platform::tape::says::not_a_tape()) {
        if (headless.read && headless.read->is_tape)
            problems.push_back("the headless runner reads it as a tape");
    } else if (headless.read || headless.line != live.line || headless.message != live.message) {
        problems.push_back("the headless runner says otherwise: line " +
                           std::to_string(headless.line) + ": " + headless.message);
    }
    return problems;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto live = outcome_of<Tape>([&] { return platform::tape::read_tape(text); });
    const auto headless = outcome_of<Script>([&] { return platform::tape::read_script(text); });
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    fuzzing::fail_on(live.read ? tape_problems(*live.read, headless)
                               : refusal_problems(live, headless, lines));
    return 0;
}
