#pragma once
// The options part of a program's --help, written from its option table so that the two
// cannot part: each option with its names and value on the left, what it does wrapped beside.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/command/command_line.h"

namespace platform {

// No usage line is longer than this.
inline constexpr std::size_t usage_width = 79;

// "  -h, --help", "  --scale N": how an option is written in the usage.
std::string option_synopsis(const OptionName& option);

// One line an option, the help from help_column on, wrapped at usage_width; an option written
// too wide to leave two spaces before help_column has its help begin on the next line.
std::string options_text(std::span<const OptionName> options, std::size_t help_column);

// The text wrapped at usage_width, each line after the first indented by `indent`.
std::string wrapped(std::string_view text, std::size_t first_column, std::size_t indent);

}  // namespace platform
