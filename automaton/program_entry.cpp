#include "automaton/program_entry.h"

#include "automaton/main_loop.h"
#include "automaton/program_state.h"
#include "automaton/startup.h"
#include "help/failure_route.h"
#include "platform/machine.h"
#include "platform/program_end.h"

namespace automaton {

int run_program(platform::Host& host, std::int32_t time_of_day_cs) {
    platform::start_machine(host, time_of_day_cs);
    reset_state();
    try {
        help::run_on_failure_route([] {
            start_up();
            run_main_loop();
        });
    } catch (const platform::ProgramEnd& end) {
        return end.status;
    }
    return 0;
}

}  // namespace automaton
