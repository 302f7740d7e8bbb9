#pragma once
// For the tests of the layers that keep the program's state: a fresh machine on the test host
// and the state as a run starts with it.
#include "state/program_state.h"
#include "tests/support/test_host.h"

namespace testing_support {

inline void start_test_machine_and_state(TestHost& host) {
    start_test_machine(host);
    state::reset_program_state();
}

}  // namespace testing_support
