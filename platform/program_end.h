#pragma once
// The end of the program unwinds to the entry as this exception, so that every activity
// below it is abandoned at once. It is not a failure: the failure route never sees it.

namespace platform {

struct ProgramEnd {
    int status;
};

}  // namespace platform
