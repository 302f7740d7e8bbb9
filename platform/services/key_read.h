#pragma once
#include "platform/keyboard/key_string.h"
#include "platform/machine.h"
#include "platform/machine_time.h"
#include "platform/services/service_call.h"

namespace platform {

// The key waiting when the read begins is the one it returns; the read then costs its time.
inline KeyString key_read() {
    pass_to_host();
    spend_machine_time(key_read_cost_us);
    return machine().keys.pop();
}

}  // namespace platform
