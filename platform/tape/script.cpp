/*
 * Reads the text of a script or a tape into a Script or a Tape, and refuses a line that breaks a
 * rule with a ScriptError bearing its number. A packed tape is unpacked first; then one
 * ScriptReader goes through the text line by line, splits each line into words and turns an at or
 * pass line into a trigger with its action. What earlier lines said (a tape or not, the stop, the
 * time of the last input) stays in the reader, since a tape's order rules depend on it. A reader
 * serves one text, as its results are moved out at the end.
 */
#include "platform/tape/script.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/keyboard/key_names.h"
#include "platform/tape/packed_tape.h"
#include "platform/tape/script_messages.h"
#include "platform/tape/script_words.h"
#include "platform/tape/tape.h"

namespace platform::tape {
namespace {

// Kept within an int, which is what whole_number reads into.
constexpr int most_passes = 2'000'000'000;

// Whether at and pass lines are all kept as triggers, or only a tape's keys and holds as events, a
// text that begins with another command being refused.
enum class Reading { any_script, only_a_tape };

// Picture is not among these, since its scale stands between the verb and the file name.
bool names_a_file(std::string_view verb) {
    return verb == "shot" || verb == "text" || verb == "dump" || verb == "record";
}

// The words serve to choose and check, but a file name is cut from the raw line, so that blanks
// inside it are kept: at 1 shot my run.png names the file my run.png. Asking for four words first
// is what lets words[2] and words[3] be read below.
Action action_of(const std::vector<std::string_view>& words, std::string_view line, int number) {
    if (words.size() < 4) throw ScriptError(number, says::needs_key_or_file());
    const std::string_view verb = words[2];
    if (verb == "key") {
        if (words.size() != 4) throw ScriptError(number, says::one_key_name());
        const auto key = key_from_name(words[3]);
        if (!key) throw ScriptError(number, says::unknown_key(words[3]));
        return {ActionKind::key, *key, {}};
    }
    if (verb == "hold") {
        // Too many words and a time that does not read both end as nothing here, and so in the
        // same refusal.
        const auto held_us = words.size() == 4 ? seconds_of(words[3]) : std::nullopt;
        if (!held_us) throw ScriptError(number, says::hold_needs_seconds());
        return {ActionKind::hold, {}, {}, *held_us};
    }
    if (verb == "picture") {
        const auto scale = whole_number(words[3], smallest_scale, largest_scale);
        if (!scale || words.size() < 5)
            throw ScriptError(number, says::picture_needs_scale(smallest_scale, largest_scale));
        // Four words stand before the name: at or pass, its moment, the verb and the scale.
        const std::string file(rest_after_words(line, 4));
        if (file.find('\0') != std::string::npos)
            throw ScriptError(number, says::nul_in_file_name());
        return {ActionKind::picture, {}, file, 0, static_cast<int>(*scale)};
    }
    if (!names_a_file(verb)) throw ScriptError(number, says::unknown_action(verb));
    const std::string file(rest_after_words(line, 3));
    if (file.find('\0') != std::string::npos) throw ScriptError(number, says::nul_in_file_name());
    if (verb == "shot") return {ActionKind::shot, {}, file};
    if (verb == "dump") return {ActionKind::dump, {}, file};
    if (verb == "text") return {ActionKind::text, {}, file};
    // A file of that name is written as ./stop.
    if (file == "stop") return {ActionKind::record_stop, {}, {}};
    // Only record is left, as names_a_file let no other verb through.
    return {ActionKind::record, {}, file};
}

class ScriptReader {
  public:
    explicit ScriptReader(Reading reading) : reading_(reading) {}

    // A tape with no stop line gets its stop from the latest at line, even one that only looks at
    // the run: with the latest at 2.5 it stops at 2500001 microseconds.
    Script read(std::string_view text) {
        if (text.size() > largest_script_bytes)
            throw ScriptError(0, says::too_large(largest_script_bytes));
        int number = 0;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t line_end = text.find('\n', at);
            // With no line end left, find gives npos, and the smaller of the two is the end of the
            // text.
            const std::size_t end = std::min(line_end, text.size());
            ++number;
            if (end - at > longest_line_bytes)
                throw ScriptError(number, says::line_too_long(longest_line_bytes));
            // A tape cut short may end in the middle of a line: what there is of it is passed
            // over, since even a line that reads may have lost the end of its key's name.
            if (line_end == std::string_view::npos && cut_short()) break;
            read_line(text.substr(at, end - at), number);
            at = end + 1;
        }
        // Reached by a text of blank lines and comments alone, in which read_line met no command
        // to refuse.
        if (reading_ == Reading::only_a_tape && !script_.is_tape)
            throw ScriptError(1, says::not_a_tape());
        // No later than a tape can say, so that it is written out as it was read.
        if (cut_short()) script_.stop_us = std::min(latest_us_ + 1, longest_moment_us);
        return std::move(script_);
    }

    // Needs a reader of only_a_tape, the one that fills events_. The call to read moves script_
    // away but leaves events_ to be taken here.
    Tape read_tape(std::string_view text) {
        const Script script = read(text);
        return {script.clock_cs, std::move(events_), script.stop_us};
    }

  private:
    bool cut_short() const { return script_.is_tape && !stop_seen_; }

    void read_line(std::string_view line, int number) {
        words_of(line, words_);
        const std::vector<std::string_view>& words = words_;
        if (words.empty() || words[0].starts_with('#')) return;
        const std::string_view command = words[0];
        // Blank lines and comments are not counted, so a tape line may follow them and still be
        // first.
        const bool first = commands_++ == 0;
        if (reading_ == Reading::only_a_tape && first && command != "tape")
            throw ScriptError(number, says::not_a_tape());
        if (command == "tape") {
            if (words.size() != 2) throw ScriptError(number, says::tape_takes_version());
            if (const auto problem = says::version_problem(words[1], tape_version))
                throw ScriptError(number, *problem);
            if (!first) throw ScriptError(number, says::tape_line_first());
            script_.is_tape = true;
        } else if (command == "clock" || command == "stop") {
            if (words.size() != 2) throw ScriptError(number, says::takes_one_value(command));
            if (command == "clock") {
                const auto cs = clock_of(words[1]);
                if (!cs) throw ScriptError(number, says::clock_format());
                // A later clock line replaces an earlier one, in a tape too.
                script_.clock_cs = *cs;
            } else {
                const auto us = seconds_of(words[1]);
                if (!us) throw ScriptError(number, says::stop_format());
                stop_at(*us, number);
            }
        } else if (command == "at" || command == "pass") {
            // Parsed and checked in full before it may be passed over, so that a host that only
            // plays tapes refuses a bad shot line as the others do.
            Trigger trigger = trigger_of(words, line, number);
            // A host that plays tapes passes over what only looks at the run.
            if (reading_ == Reading::any_script)
                script_.triggers.push_back(std::move(trigger));
            else if (is_input(trigger))
                events_.push_back(tape_event(trigger));
        } else {
            throw ScriptError(number, says::unknown_command(command));
        }
    }

    Trigger trigger_of(const std::vector<std::string_view>& words, std::string_view line,
                       int number) {
        if (words.size() < 2) throw ScriptError(number, says::needs_moment_and_action(words[0]));
        Trigger trigger{
            words[0] == "at" ? TriggerKind::at_time : TriggerKind::after_pass, 0, 0, {}};
        if (trigger.kind == TriggerKind::at_time) {
            const auto us = seconds_of(words[1]);
            if (!us) throw ScriptError(number, says::at_needs_seconds());
            trigger.time_us = *us;
        } else {
            const auto pass = whole_number(words[1], 1, most_passes);
            if (!pass) throw ScriptError(number, says::pass_needs_number());
            trigger.pass = *pass;
        }
        trigger.action = action_of(words, line, number);
        if (script_.is_tape) keep_tape_order(trigger, number);
        if (trigger.kind == TriggerKind::at_time)
            latest_us_ = std::max(latest_us_, trigger.time_us);
        return trigger;
    }

    // A tape's keys and holds are what came into the run, one after another until its end;
    // the lines that only look at the run may come anywhere.
    void keep_tape_order(const Trigger& trigger, int number) {
        const ActionKind kind = trigger.action.kind;
        if (kind != ActionKind::key && kind != ActionKind::hold) return;
        if (trigger.kind == TriggerKind::after_pass)
            throw ScriptError(number, says::pass_in_a_tape());
        // An equal time is allowed: two keys at 1.5 stay in the order of their lines.
        if (trigger.time_us < last_input_us_)
            throw ScriptError(number, says::time_going_back(last_input_us_, trigger.time_us));
        // The stop line may stand above keys, and a key at the very moment of the stop still
        // belongs to the tape.
        if (stop_seen_ && trigger.time_us > script_.stop_us)
            throw ScriptError(number, says::after_the_stop(script_.stop_us));
        last_input_us_ = trigger.time_us;
    }

    // In a plain script the last stop line counts. A tape's stop is measured against keys and
    // holds alone: after a key at 3 a stop at 3 is taken and one at 2.9 refused, whatever the time
    // of a shot.
    void stop_at(Microseconds us, int number) {
        if (script_.is_tape) {
            if (stop_seen_) throw ScriptError(number, says::second_stop());
            if (us < last_input_us_)
                throw ScriptError(number, says::time_going_back(last_input_us_, us));
        }
        stop_seen_ = true;
        script_.stop_us = us;
    }

    Reading reading_;
    Script script_;
    std::vector<TapeEvent> events_;  // a tape's, read for a host that plays it
    // Views into the line being read, refilled for each line; a member so that its memory is used
    // again.
    std::vector<std::string_view> words_;
    int commands_ = 0;
    bool stop_seen_ = false;
    Microseconds last_input_us_ = 0;  // of a tape's keys and holds
    Microseconds latest_us_ = 0;      // of every `at` line
};

}  // namespace

// A packed tape is read as the plain tape it stands for.
Script read_script(std::string_view text) {
    // The unpacked text must live until the reading is done, as the reader's words are views into
    // it.
    if (const std::optional<std::string> plain = unpacked_tape_text(text))
        return ScriptReader(Reading::any_script).read(*plain);
    return ScriptReader(Reading::any_script).read(text);
}

// The events come back in order of time, none later than the tape's end, since the reader refuses
// a line that would break this.
Tape read_tape(std::string_view text) {
    if (const std::optional<std::string> plain = unpacked_tape_text(text))
        return ScriptReader(Reading::only_a_tape).read_tape(*plain);
    return ScriptReader(Reading::only_a_tape).read_tape(text);
}

}  // namespace platform::tape
