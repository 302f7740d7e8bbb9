/*
 * Owns the run's single Machine and replaces it at each start, with detail::current_machine as the
 * raw pointer that machine() reads.
 */
#include "platform/machine.h"

#include <memory>

namespace platform {
namespace {

std::unique_ptr<Machine>& instance() {
    static std::unique_ptr<Machine> machine = std::make_unique<Machine>();
    return machine;
}

}  // namespace

Machine* detail::current_machine = instance().get();

void start_machine(const RunConfig& config) {
    instance()->files.close_all();
    instance() = std::make_unique<Machine>();
    // The assignment above destroyed the previous machine, so the pointer must follow before
    // machine() is used.
    detail::current_machine = instance().get();
    instance()->host = &config.host;
    Host& host = config.host;
    instance()->files.listen_for_failures(
        [&host](const FileFailure& failure) { host.file_failed(failure); });
    instance()->start_time_of_day_cs = config.time_of_day_cs;
    instance()->working_folder = config.working_folder;
}

// Only the address is kept, so the view must outlive its use.
void show_program(const ProgramView& view) {
    machine().program = &view;
}

VgaAdapter& video_adapter() {
    return machine().adapter;
}

}  // namespace platform
