/*
 * Shuts down in order, files, tone, then host, and leaves by throwing ProgramEnd, so it never
 * returns.
 */
#include "platform/program_end.h"

#include <string>

#include "platform/machine.h"
#include "platform/services.h"

namespace platform {

void end_program(int status) {
    Machine& m = machine();
    m.files.close_all();
    m.tone_end_us = m.now_us;
    if (m.host) m.host->end(status);
    throw ProgramEnd{status};
}

}  // namespace platform
