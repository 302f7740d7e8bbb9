/*
 * Opens, reads and closes files through the machine's files, calling pass_to_host first each time;
 * names are opened against the machine's working folder.
 */
#include "platform/machine.h"
#include "platform/services.h"
#include "platform/services/service_call.h"

namespace platform {

FileHandle open_file(std::string_view dos_path) {
    pass_to_host();
    Machine& m = machine();
    return m.files.open(m.working_folder, dos_path);
}

std::size_t read_file(FileHandle handle, std::span<std::uint8_t> into) {
    pass_to_host();
    return machine().files.read(handle, into);
}

void close_file(FileHandle handle) {
    pass_to_host();
    machine().files.close(handle);
}

}  // namespace platform
