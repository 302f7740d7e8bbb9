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

void start_machine(Host& host, std::int32_t time_of_day_cs) {
    instance()->files.close_all();
    instance() = std::make_unique<Machine>();
    detail::current_machine = instance().get();
    instance()->host = &host;
    instance()->start_time_of_day_cs = time_of_day_cs;
}

}  // namespace platform
