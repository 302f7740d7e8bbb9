/*
 * Makes the text of the refusals that the script reader and the file reader throw. Words taken
 * from a script go through quoted before they are shown, and moments through seconds_text, so that
 * they read as a script writes them. Limits come in from the caller, which keeps a message in step
 * with the check that raised it. Most functions only build a sentence; version_problem also judges
 * the version.
 */
#include "platform/tape/script_messages.h"

#include <charconv>

#include "platform/keyboard/utf8_text.h"
#include "platform/tape/script_words.h"

namespace platform::tape::says {

// Quoted, and every byte a terminal could take for a command shown as \xNN: the controls and
// DEL, the C1 controls as UTF-8 writes them, and a byte of no UTF-8 character. A tape from
// anyone then cannot set a terminal's title, or worse, through its refusal; a NUL cannot cut
// the message short either.
std::string quoted(std::string_view word) {
    std::string shown = "'";
    // Two hex digits, the high half of the byte first: 0x1B is shown as \x1b.
    const auto escape = [&shown](unsigned char byte) {
        constexpr const char* digits = "0123456789abcdef";
        shown += {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
    };
    while (!word.empty()) {
        const auto byte = static_cast<unsigned char>(word.front());
        // How many bytes this pass takes off the front of the word. It must be at least 1 at the
        // end of the pass, or the loop would not end.
        std::size_t used = 1;
        // U+0080 to U+009F are written as C2 followed by 80 to 9F. Only the C2 is escaped in this
        // pass; the byte after it then stands alone, starts no character and is escaped in the
        // next.
        const bool c1_control =
            byte == 0xC2 && word.size() > 1 && static_cast<unsigned char>(word[1]) < 0xA0;
        if (byte < 0x20 || byte == 0x7F || c1_control) {
            escape(byte);
        } else if (byte < 0x80) {
            shown += word.front();
        } else if ((used = keyboard::utf8_sequence_length(word)) > 0) {
            // A whole character is copied at once, so that its later bytes are not looked at on
            // their own and escaped.
            shown += word.substr(0, used);
        } else {
            // The failed test above has left 0 here.
            used = 1;
            escape(byte);
        }
        word.remove_prefix(used);
    }
    return shown + "'";
}

// Shown in whole MiB, rounded down: 67108864 bytes read as 64 MiB.
std::string too_large(std::size_t largest_bytes) {
    return "it is larger than " + std::to_string(largest_bytes / (1024 * 1024)) +
           " MiB, too large for a script or a tape";
}

std::string unreadable(std::string_view reason) {
    return "it cannot be read: " + std::string(reason);
}

std::string a_folder() {
    return "it is a folder";
}

std::string not_a_file() {
    return "there is no such file";
}

std::string line_too_long(std::size_t longest_bytes) {
    return "the line is longer than " + std::to_string(longest_bytes) + " bytes";
}

std::string unknown_command(std::string_view command) {
    return "unknown command " + quoted(command);
}

std::string takes_one_value(std::string_view command) {
    return quoted(command) + " takes one value";
}

std::string clock_format() {
    return "clock must be HH:MM:SS.CC";
}

std::string stop_format() {
    return "stop must be a number of seconds";
}

std::string needs_moment_and_action(std::string_view command) {
    return quoted(command) + " needs a moment and an action";
}

std::string at_needs_seconds() {
    return "'at' needs a number of seconds";
}

std::string pass_needs_number() {
    return "'pass' needs a pass number from 1";
}

std::string needs_key_or_file() {
    return "the action needs a key name or a file";
}

std::string one_key_name() {
    return "one key name expected";
}

std::string unknown_key(std::string_view name) {
    return "unknown key name " + quoted(name);
}

std::string nul_in_file_name() {
    return "a file name cannot hold a NUL byte";
}

std::string hold_needs_seconds() {
    return "'hold' takes a number of seconds";
}

std::string unknown_action(std::string_view verb) {
    return "unknown action " + quoted(verb);
}

std::string picture_needs_scale(int smallest, int largest) {
    return quoted("picture") + " takes a scale from " + std::to_string(smallest) + " to " +
           std::to_string(largest) + " and a file";
}

std::string tape_takes_version() {
    return "'tape' takes its version";
}

// Any whole number from 1 is a version, however many digits it has: one too large to count
// is of a later program all the same.
std::optional<std::string> version_problem(std::string_view version, int highest_version) {
    // Tested before from_chars, which would take a minus sign and would stop without an error at
    // the x of 1x.
    const bool digits =
        !version.empty() && version.find_first_not_of("0123456789") == std::string_view::npos;
    // Leading zeros do not count, so 007 is version 7; zeros alone leave no digit and are refused,
    // as versions begin at 1.
    const std::size_t first = version.find_first_not_of('0');
    if (!digits || first == std::string_view::npos)
        return "the tape's version must be a whole number, not " + quoted(version);
    const std::string_view number = version.substr(first);
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Too many digits leave value at 0, which would pass for an old version, so the error is asked
    // about as well.
    if (error == std::errc::result_out_of_range || value > highest_version)
        return "the tape is of version " + std::string(number) +
               ", from a later TRELUNAX; this one reads tapes of version " +
               std::to_string(highest_version);
    return std::nullopt;
}

// Said both when the first command is another one and when there is no command at all.
std::string not_a_tape() {
    return "this is not a tape: it does not begin with 'tape N'";
}

std::string tape_line_first() {
    return "the 'tape' line comes first, before every other command";
}

// Both moments are shown in seconds: 2500000 and 2000000 give from 2.5 to 2.
std::string time_going_back(Microseconds from_us, Microseconds to_us) {
    return "the time goes back, from " + seconds_text(from_us) + " to " + seconds_text(to_us);
}

// For a key or hold below the stop line. A stop line that stands below a later key is told as time
// going back instead.
std::string after_the_stop(Microseconds stop_us) {
    return "a key or hold after the tape's stop at " + seconds_text(stop_us);
}

std::string second_stop() {
    return "a tape has one 'stop' line";
}

std::string pass_in_a_tape() {
    return "a tape's keys and holds come at moments ('at'), not after growth steps ('pass')";
}

}  // namespace platform::tape::says
