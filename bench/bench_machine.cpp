/*
 * Starts the program for a benchmark on an idle host, with a generated font.
 */
#include "bench/bench_machine.h"

#include <stdexcept>

#include "automaton/main_loop.h"
#include "platform/machine.h"
#include "state/program_state.h"
#include "tests/support/font_fixture.h"

namespace bench {

StartedProgram::StartedProgram() {
    const testing_support::TempFolder folder;
    // Written before start_up, which loads the font from this folder; later drawing uses the bytes
    // kept in the state.
    folder.write_file("fonty/kamenic8.fon", testing_support::patterned_font());
    platform::start_machine({host_, platform::noon_cs, folder.path()});
    state::reset_program_state();
    automaton::start_up();
    if (state::program_state().font.bytes.size() != state::font_table_bytes)
        throw std::runtime_error("start-up did not load the font table");
}

}  // namespace bench
