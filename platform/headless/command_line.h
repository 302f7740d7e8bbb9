#pragma once
// trelunax-headless's command line.
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/command/command_line.h"

namespace platform::headless {

struct CommandLine {
    Request request = Request::run;
    // "-": standard input.
    std::string script = "-";
    // The folder whose fonty/kamenic8.fon is read; nothing: the working folder.
    std::optional<std::filesystem::path> folder;
};

// The arguments after the program's name; a UsageError for what it does not understand.
CommandLine parse_command_line(std::span<const char* const> arguments);

std::string usage_text();

}  // namespace platform::headless
