/*
 * Turns a tape into packed text, and packed text back into the plain script form. Packing orders a
 * table of keys by use and finds the largest time step that all events share, so that an event
 * shrinks to a few characters: the steps since the last one and what came. Unpacking goes line by
 * line, carrying the table, the unit and the running time, and writes each event as a plain line
 * with its absolute time. The table and the unit therefore have to stand before the events that
 * use them.
 */
#include "platform/tape/packed_tape.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "platform/keyboard/key_names.h"
#include "platform/tape/script.h"
#include "platform/tape/script_words.h"

namespace platform::tape {
namespace {

constexpr std::string_view packed_word = "packed";
// None of these three is a letter, a digit or a place mark, so the one character after an event's
// time tells which form follows.
constexpr char hold_mark = '~';
constexpr char place_mark = ':';
constexpr char number_end = ';';
// The table's first places, a character each; the rest are `:N;`.
constexpr std::string_view place_marks = "!#$%&()*+,-./<=>?@[]^_{|}";
// A line of events holds this many: lines stay short enough to read in any editor.
constexpr std::size_t events_per_line = 64;
// More digits than any time in microseconds has.
constexpr std::size_t most_digits = 18;

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<long long> digits_of(std::string_view text) {
    // Eighteen digits stay below 10^18, which a long long holds, so the sum below cannot overflow.
    if (text.empty() || text.size() > most_digits) return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// How an event writes its key: a letter's key by the letter, any other by its table place.
std::string key_written(const std::string& name, const std::map<std::string, std::size_t>& places) {
    if (name.size() == 1 && is_letter(name[0])) return name;
    const std::size_t place = places.at(name);
    // There are 25 marks: place 0 is written as ! and place 24 as }, while place 25 becomes :25;
    // with its number spelled out.
    if (place < place_marks.size()) return std::string(1, place_marks[place]);
    return place_mark + std::to_string(place) + number_end;
}

// Reads the packed lines, appending the plain tape as it goes; bounded as any tape is.
class Unpacker {
  public:
    std::string unpack(std::string_view text) {
        int number = 0;
        // The <= lets a text that ends in a newline give one more, empty line, which read_line
        // passes over. A last line without a newline is read too, as the failed find is cut to the
        // text's size.
        for (std::size_t at = 0; at <= text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            ++number;
            read_line(text.substr(at, end - at), number);
            at = end + 1;
        }
        if (!stopped_) throw ScriptError(number, "a packed tape ends with its stop");
        // The result is moved out, so an Unpacker serves for one text.
        return std::move(plain_);
    }

  private:
    void read_line(std::string_view line, int number) {
        words_of(line, words_);
        if (words_.empty()) return;
        const std::string_view command = words_[0];
        if (stopped_) throw ScriptError(number, "nothing follows a packed tape's stop");
        // unpacked_tape_text has checked that this line has three words, so the version in
        // words_[1] is there; it is carried over and the packed word dropped.
        if (number == 1) {
            plain_ = "tape " + std::string(words_[1]) + "\n";
        } else if (command == "clock" && words_.size() == 2) {
            add("clock " + std::string(words_[1]) + "\n", number);
        } else if (command == "keys") {
            // Places run on across several keys lines. A line without names is fine too: a tape of
            // letters alone has one.
            for (std::size_t i = 1; i < words_.size(); ++i) {
                if (!key_from_name(words_[i]))
                    throw ScriptError(number, "no key is named '" + std::string(words_[i]) + "'");
                keys_.emplace_back(words_[i]);
            }
        } else if (command == "unit" && words_.size() == 2 && !events_seen_) {
            const auto unit = digits_of(words_[1]);
            if (!unit || *unit < 1 || *unit > longest_moment_us)
                throw ScriptError(number, "the unit is a whole number of microseconds");
            unit_us_ = *unit;
        } else if (command == "e" && words_.size() == 2) {
            events_seen_ = true;
            read_events(words_[1], number);
        } else if (command == "stop" && words_.size() == 2) {
            // The stop counts in single microseconds, since the end of a tape need not lie on the
            // grid of its events.
            add("stop " + seconds_text(later(words_[1], number, 1)) + "\n", number);
            stopped_ = true;
        } else {
            throw ScriptError(number, "a packed tape has no line '" + std::string(command) + "'");
        }
    }

    // The time since the last moment, in units (the stop's in microseconds), added to it.
    Microseconds later(std::string_view digits, int number, Microseconds unit_us) {
        const auto since = digits_of(digits);
        // Dividing the time that is left, instead of multiplying first, keeps the check itself
        // from overflowing; past it, the product below takes now_us_ no further than
        // longest_moment_us.
        if (!since || *since > (longest_moment_us - now_us_) / unit_us)
            throw ScriptError(number, "an event's time is not a whole number of units");
        now_us_ += *since * unit_us;
        return now_us_;
    }

    // The digits from `at` on, up to the first other character.
    static std::string_view digits_from(std::string_view events, std::size_t& at) {
        const std::size_t from = at;
        while (at < events.size() && is_digit(events[at])) ++at;
        return events.substr(from, at - from);
    }

    // A number ended by number_end.
    static std::optional<long long> ended_number(std::string_view events, std::size_t& at) {
        const std::string_view digits = digits_from(events, at);
        if (at >= events.size() || events[at] != number_end) return std::nullopt;
        ++at;
        return digits_of(digits);
    }

    // Each event is digits, then a character that picks its form. With a unit of 50000, 3a2~70000;
    // gives the key a at 150000 microseconds and, at 250000, a hold of 70000.
    void read_events(std::string_view events, int number) {
        for (std::size_t at = 0; at < events.size();) {
            const std::string_view since = digits_from(events, at);
            // The time is needed even when it is zero: a second event at the same moment starts
            // with 0.
            if (since.empty() || at >= events.size())
                throw ScriptError(number, "an event is the time since the last and what came");
            const std::string moment = seconds_text(later(since, number, unit_us_));
            const char what = events[at++];
            if (what == hold_mark) {
                const auto held = ended_number(events, at);
                if (!held)
                    throw ScriptError(number, "a hold's time is a whole number of microseconds");
                add("at " + moment + " hold " + seconds_text(*held) + "\n", number);
            } else if (is_letter(what)) {
                add("at " + moment + " key " + std::string(1, what) + "\n", number);
            } else {
                add("at " + moment + " key " + keys_.at(table_place(what, events, at, number)) +
                        "\n",
                    number);
            }
        }
    }

    // The place stays -1 for an unknown mark or a number without its end, so one check covers
    // these and places beyond the table.
    std::size_t table_place(char what, std::string_view events, std::size_t& at, int number) const {
        long long place = -1;
        if (what == place_mark)
            place = ended_number(events, at).value_or(-1);
        else if (const std::size_t mark = place_marks.find(what); mark != std::string_view::npos)
            place = static_cast<long long>(mark);
        if (place < 0 || static_cast<std::size_t>(place) >= keys_.size())
            throw ScriptError(number, "an event names a key the table has not");
        return static_cast<std::size_t>(place);
    }

    // A few packed characters such as 0a grow into a whole line, so the limit on the packed text
    // does not bound the result; each line is checked before it is added.
    void add(const std::string& line, int number) {
        if (plain_.size() + line.size() > largest_script_bytes)
            throw ScriptError(number, "it unpacks to more than any tape");
        plain_ += line;
    }

    std::vector<std::string_view> words_;
    // The key table: an event's place is an index into it.
    std::vector<std::string> keys_;
    std::string plain_;
    // The moment of the last event, which later() alone moves on.
    Microseconds now_us_ = 0;
    // Without a unit line, times count in single microseconds.
    Microseconds unit_us_ = 1;
    bool events_seen_ = false;
    bool stopped_ = false;
};

}  // namespace

// Goes over the events three times: for the table, for the unit, then to write them. They must be
// in order of time, since a written time has no sign.
std::string packed_tape_text(const Tape& tape) {
    // The table: every key but the letters, the most used first, so that they take the
    // places of one character.
    std::map<std::string, std::size_t> uses;
    for (const TapeEvent& event : tape.events) {
        if (event.kind != EventKind::key) continue;
        const std::string name = key_name(event.key.string());
        // Letters stay out of the table, as an event writes them directly.
        if (!(name.size() == 1 && is_letter(name[0]))) ++uses[name];
    }
    std::vector<std::string> names;
    for (const auto& [name, count] : uses) names.push_back(name);
    // The names come out of the map in alphabetical order and a stable sort keeps that among equal
    // counts, so the same tape gives the same text each time.
    std::stable_sort(
        names.begin(), names.end(),
        [&uses](const std::string& a, const std::string& b) { return uses.at(a) > uses.at(b); });
    std::map<std::string, std::size_t> places;
    for (std::size_t i = 0; i < names.size(); ++i) places[names[i]] = i;

    std::string text = "tape " + std::to_string(tape_version) + " " + std::string(packed_word) +
                       "\nclock " + clock_text(tape.clock_cs) + "\nkeys";
    for (const std::string& name : names) text += " " + name;
    // The keys of a run come at the program's looks at the keyboard, on a grid of machine
    // time: the times since the last are written in steps of it, a few digits each.
    Microseconds unit = 0;
    Microseconds last_us = 0;
    for (const TapeEvent& event : tape.events) {
        // gcd(0, x) is x, so the first nonzero difference starts it off. Events at 100000, 250000
        // and 300000 differ by 100000, 150000 and 50000, which gives a unit of 50000.
        unit = std::gcd(unit, event.at_us - last_us);
        last_us = event.at_us;
    }
    // The unit is still 0 when there are no events or all are at time 0; 1 stands in, here and in
    // the division below, as the reader refuses a unit of 0.
    text += "\nunit " + std::to_string(unit == 0 ? 1 : unit);
    last_us = 0;
    for (std::size_t i = 0; i < tape.events.size(); ++i) {
        const TapeEvent& event = tape.events[i];
        if (i % events_per_line == 0) text += "\ne ";
        // The division leaves no remainder, because the unit divides every difference.
        text += std::to_string((event.at_us - last_us) / (unit == 0 ? 1 : unit));
        last_us = event.at_us;
        if (event.kind == EventKind::key)
            text += key_written(key_name(event.key.string()), places);
        else
            text += hold_mark + std::to_string(event.held_us) + number_end;
    }
    text += "\nstop " + std::to_string(tape.end_us - last_us) + "\n";
    return text;
}

// Nothing means that the text is not a packed tape, which is no error; a ScriptError means that it
// claims to be one but cannot be unpacked.
std::optional<std::string> unpacked_tape_text(std::string_view text) {
    const std::size_t first_end = std::min(text.find('\n'), text.size());
    std::vector<std::string_view> first;
    words_of(text.substr(0, first_end), first);
    if (first.size() != 3 || first[0] != "tape" || first[2] != packed_word) return std::nullopt;
    if (text.size() > largest_script_bytes) throw ScriptError(0, "it is larger than any tape");
    return Unpacker().unpack(text);
}

}  // namespace platform::tape
