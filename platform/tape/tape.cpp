#include "platform/tape/tape.h"

#include <charconv>

#include "platform/keyboard/key_names.h"
#include "platform/tape/script_words.h"
#include "platform/version.h"

namespace platform::tape {
namespace {

// Longer than any line a tape has: a longer one is damage, never read whole into a word.
constexpr std::size_t longest_line = 200;

std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t\r", at)) != std::string_view::npos) {
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::string quoted(std::string_view word) {
    return "'" + std::string(word) + "'";
}

class TapeReader {
  public:
    Tape read(std::string_view text) {
        int number = 0;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            ++number;
            if (end - at > longest_line) throw TapeError(number, "the line is too long for a tape");
            read_line(words_of(text.substr(at, end - at)), number);
            at = end + 1;
        }
        if (!version_seen_) throw TapeError(1, "this is not a tape: it has no 'tape' line");
        if (!stopped_)
            throw TapeError(number + 1, "the tape has no 'stop' line at its end: it is cut short");
        return std::move(tape_);
    }

  private:
    void read_line(const std::vector<std::string_view>& words, int number) {
        if (words.empty() || words[0].starts_with("#")) return;
        const std::string_view command = words[0];
        if (!version_seen_) {
            if (command != "tape" || words.size() != 2)
                throw TapeError(number, "this is not a tape: it does not begin with 'tape N'");
            if (const auto problem = version_problem(words[1])) throw TapeError(number, *problem);
            version_seen_ = true;
            return;
        }
        if (stopped_) throw TapeError(number, "nothing may follow the 'stop' line");
        if (command == "clock" && words.size() == 2 && tape_.events.empty()) {
            const auto cs = clock_of(words[1]);
            if (!cs) throw TapeError(number, "the clock must be HH:MM:SS.CC");
            tape_.clock_cs = *cs;
        } else if (command == "at" && words.size() == 4) {
            tape_.events.push_back(event_of(words, number));
        } else if (command == "stop" && words.size() == 2) {
            tape_.end_us = moment_of(words[1], number);
            stopped_ = true;
        } else {
            throw TapeError(number, "not a line of a tape: " + quoted(command));
        }
    }

    TapeEvent event_of(const std::vector<std::string_view>& words, int number) {
        TapeEvent event;
        event.at_us = moment_of(words[1], number);
        if (words[2] == "key") {
            const auto key = key_from_name(words[3]);
            if (!key) throw TapeError(number, "there is no key named " + quoted(words[3]));
            event.key = TapeKey(*key);
        } else if (words[2] == "hold") {
            const auto held_us = seconds_of(words[3]);
            if (!held_us) throw TapeError(number, "a hold must be a number of seconds");
            event.kind = EventKind::hold;
            event.held_us = *held_us;
        } else {
            throw TapeError(number, "a tape has only keys and holds, not " + quoted(words[2]));
        }
        return event;
    }

    // A machine time, never before the one of the line before.
    Microseconds moment_of(std::string_view text, int number) {
        const auto us = seconds_of(text);
        if (!us) throw TapeError(number, quoted(text) + " is not a number of seconds");
        if (*us < last_us_) throw TapeError(number, time_going_back(last_us_, *us));
        last_us_ = *us;
        return *us;
    }

    Tape tape_;
    bool version_seen_ = false;
    bool stopped_ = false;
    Microseconds last_us_ = 0;
};

}  // namespace

TapeKey::TapeKey(const KeyString& key) : length_(static_cast<std::uint8_t>(key.size())) {
    if (key.size() > bytes_.size()) throw std::length_error("a key string has two bytes at most");
    key.copy(bytes_.data(), key.size());
}

// Built by appending rather than through a string stream: in the page, the streams alone
// would more than double the program's size.
std::string tape_text(const Tape& tape) {
    std::string text = "tape " + std::to_string(tape_version) + "\n";
    text += "# A run of TRELUNAX ";
    text += program_version;
    text += ": `trelunax-headless FILE` replays it, `trelunax --replay FILE` in the window.\n";
    text += "clock " + clock_text(tape.clock_cs) + "\n";
    for (const TapeEvent& event : tape.events) {
        text += "at " + seconds_text(event.at_us);
        if (event.kind == EventKind::key)
            text += " key " + key_name(event.key.string()) + "\n";
        else
            text += " hold " + seconds_text(event.held_us) + "\n";
    }
    text += "stop " + seconds_text(tape.end_us) + "\n";
    return text;
}

Tape read_tape(std::string_view text) {
    return TapeReader().read(text);
}

std::optional<std::string> version_problem(std::string_view version) {
    int value = 0;
    const auto [end, error] =
        std::from_chars(version.data(), version.data() + version.size(), value);
    if (error != std::errc{} || end != version.data() + version.size() || value < 1)
        return "the tape's version must be a whole number, not " + quoted(version);
    if (value > tape_version)
        return "the tape is of version " + std::to_string(value) +
               ", from a later TRELUNAX; this one reads tapes of version " +
               std::to_string(tape_version);
    return std::nullopt;
}

std::string time_going_back(Microseconds from_us, Microseconds to_us) {
    return "the time goes back, from " + seconds_text(from_us) + " to " + seconds_text(to_us);
}

}  // namespace platform::tape
