/*
 * Counts each service call, lets the test's hook act, then throws ProgramEnd once machine time has
 * reached the stop time.
 */
#include "tests/support/test_host.h"

#include "platform/program.h"

namespace testing_support {

void TestHost::service_call() {
    ++service_calls;
    if (on_service_call) on_service_call();
    if (platform::machine().now_us >= stop_at_us) throw platform::ProgramEnd{stopped_by_test};
}

void start_test_machine(TestHost& host) {
    platform::start_machine({host, platform::noon_cs});
}

}  // namespace testing_support
