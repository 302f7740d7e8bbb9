#pragma once
// What the script reader says of a script or tape it refuses, every host alike: each message
// is made here and nowhere else, so that the window, the page and trelunax-headless refuse a
// tape in the same words.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine_time.h"

namespace platform::tape::says {

// A word of the script as it is shown in a message.
std::string quoted(std::string_view word);

// The text or file as a whole (line 0).
std::string too_large(std::size_t largest_bytes);
std::string unreadable(std::string_view reason);
std::string a_folder();
std::string not_a_file();

// A line on its own.
std::string line_too_long(std::size_t longest_bytes);
std::string unknown_command(std::string_view command);
std::string takes_one_value(std::string_view command);
std::string clock_format();
std::string stop_format();
std::string needs_moment_and_action(std::string_view command);
std::string at_needs_seconds();
std::string pass_needs_number();
std::string needs_key_or_file();
std::string one_key_name();
std::string unknown_key(std::string_view name);
std::string nul_in_file_name();
std::string hold_needs_seconds();
std::string unknown_action(std::string_view verb);
std::string picture_needs_scale(int smallest, int largest);
std::string tape_takes_version();
// Nothing when the version is one this program reads.
std::optional<std::string> version_problem(std::string_view version, int highest_version);

// A line among the others, by the rules of a tape.
std::string not_a_tape();
std::string tape_line_first();
std::string time_going_back(Microseconds from_us, Microseconds to_us);
std::string after_the_stop(Microseconds stop_us);
std::string second_stop();
std::string pass_in_a_tape();

}  // namespace platform::tape::says
