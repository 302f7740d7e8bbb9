/*
 * Turns a tape into script text and a script's triggers into a tape. tape_text joins the heading,
 * a line for each event and the stop line; tape_text_read_back parses that text again and gives it
 * out only when it equals the tape. tape_of goes the other way and leaves its events in order of
 * time.
 */
#include "platform/tape/tape.h"

#include <algorithm>

#include "platform/keyboard/key_names.h"
#include "platform/tape/script_words.h"
#include "platform/version.h"

namespace platform::tape {

TapeKey::TapeKey(const KeyString& key) : length_(static_cast<std::uint8_t>(key.size())) {
    // Tests the key's own size, not length_, which the cast to one byte may have wrapped: 257
    // would pass as 1.
    if (key.size() > bytes_.size()) throw std::length_error("a key string has two bytes at most");
    key.copy(bytes_.data(), key.size());
}

// Built by appending rather than through a string stream: in the page, the streams alone
// would more than double the program's size.
std::string tape_heading(std::int32_t clock_cs) {
    std::string text = "tape " + std::to_string(tape_version) + "\n";
    text += "# A run of TRELUNAX ";
    text += program_version;
    text += ": `trelunax-headless FILE` replays it, `trelunax --replay FILE` in the window.\n";
    return text + "clock " + clock_text(clock_cs) + "\n";
}

void append_tape_line(std::string& text, const TapeEvent& event) {
    text += "at ";
    text += seconds_text(event.at_us);
    if (event.kind == EventKind::key) {
        text += " key ";
        text += key_name(event.key.string());
    } else {
        text += " hold ";
        text += seconds_text(event.held_us);
    }
    text += '\n';
}

std::string tape_text(const Tape& tape) {
    std::string text = tape_heading(tape.clock_cs);
    constexpr std::size_t usual_line_bytes = 24;
    // The one line more is for the stop line.
    text.reserve(text.size() + (tape.events.size() + 1) * usual_line_bytes);
    for (const TapeEvent& event : tape.events) append_tape_line(text, event);
    text += "stop " + seconds_text(tape.end_us) + "\n";
    return text;
}

std::optional<std::string> tape_text_read_back(const Tape& tape) {
    std::string text = tape_text(tape);
    try {
        // Equality takes in the clock, the events and the end, so text that parses to other values
        // is refused too.
        if (read_tape(text) == tape) return text;
    } catch (const ScriptError&) {
        // Not read back at all: no tape of the run either.
    }
    return std::nullopt;
}

TapeEvent tape_event(const Trigger& trigger) {
    const Action& action = trigger.action;
    if (action.kind == ActionKind::key)
        return {trigger.time_us, EventKind::key, TapeKey(action.key), 0};
    // Whatever is not a key becomes a hold, so tape_of sifts the triggers with is_input first.
    return {trigger.time_us, EventKind::hold, {}, action.held_us};
}

Tape tape_of(const Script& script) {
    Tape tape;
    tape.clock_cs = script.clock_cs;
    tape.end_us = script.stop_us;
    for (const Trigger& trigger : script.triggers)
        if (is_input(trigger)) tape.events.push_back(tape_event(trigger));
    // A tape's are in order already; a script's may come in any.
    const auto earlier = [](const TapeEvent& a, const TapeEvent& b) { return a.at_us < b.at_us; };
    // Stable, as the comparison sees only the time: two keys of one moment must keep the script's
    // order.
    if (!std::is_sorted(tape.events.begin(), tape.events.end(), earlier))
        std::stable_sort(tape.events.begin(), tape.events.end(), earlier);
    return tape;
}

}  // namespace platform::tape
