/*
 * Forwards port and display memory writes straight to the machine's adapter, with no pass_to_host
 * call.
 */
#include "platform/machine.h"
#include "platform/services.h"

namespace platform {

void port_out(std::uint16_t port, std::uint8_t value) {
    machine().adapter.out(port, value);
}

void memory_write(std::uint16_t offset, std::uint8_t value) {
    machine().adapter.write(offset, value);
}

}  // namespace platform
