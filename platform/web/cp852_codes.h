#pragma once
// Characters typed on the page, which arrive as Unicode, in the program's code page 852. The
// browser's own library has no converter for this code page, so the page carries the table.
#include <optional>

namespace platform::web {

// The code of this character; nothing for a character the code page lacks, and for the
// control characters, which come from keys of their own.
std::optional<unsigned char> cp852_code(char32_t character);

}  // namespace platform::web
