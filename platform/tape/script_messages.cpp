#include "platform/tape/script_messages.h"

#include <charconv>

#include "platform/tape/script_words.h"

namespace platform::tape::says {

std::string quoted(std::string_view word) {
    return "'" + std::string(word) + "'";
}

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

std::string needs_file() {
    return "the action needs a file";
}

std::string picture_needs_scale(int smallest, int largest) {
    return quoted("picture") + " takes a scale from " + std::to_string(smallest) + " to " +
           std::to_string(largest) + " and a file";
}

std::string tape_takes_version() {
    return "'tape' takes its version";
}

std::optional<std::string> version_problem(std::string_view version, int highest_version) {
    int value = 0;
    const auto [end, error] =
        std::from_chars(version.data(), version.data() + version.size(), value);
    if (error != std::errc{} || end != version.data() + version.size() || value < 1)
        return "the tape's version must be a whole number, not " + quoted(version);
    if (value > highest_version)
        return "the tape is of version " + std::to_string(value) +
               ", from a later TRELUNAX; this one reads tapes of version " +
               std::to_string(highest_version);
    return std::nullopt;
}

std::string not_a_tape() {
    return "this is not a tape: it does not begin with 'tape N'";
}

std::string tape_line_first() {
    return "the 'tape' line comes first, before every other command";
}

std::string time_going_back(Microseconds from_us, Microseconds to_us) {
    return "the time goes back, from " + seconds_text(from_us) + " to " + seconds_text(to_us);
}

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
