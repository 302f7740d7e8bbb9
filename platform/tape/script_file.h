#pragma once
// Scripts and tapes read whole from a file or a stream, as every native host reads them: no
// more than a script may hold is read, so that a device or a huge file is refused at once.
#include <filesystem>
#include <istream>
#include <string>

#include "platform/tape/tape.h"

namespace platform::tape {

// The text; raises ScriptError (line 0) when it cannot be read or is too large for a script.
std::string script_text(const std::filesystem::path& file);
std::string script_text(std::istream& in);

// The tape in this file; raises ScriptError.
Tape read_tape_file(const std::filesystem::path& file);

}  // namespace platform::tape
