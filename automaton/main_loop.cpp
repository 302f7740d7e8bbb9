#include "automaton/main_loop.h"

#include "automaton/delay_loop.h"
#include "automaton/growth_step.h"
#include "automaton/program_state.h"
#include "automaton/speed_keys.h"
#include "editor/run_editor_mode.h"
#include "help/show_help_and_exit.h"
#include "platform/services.h"

namespace automaton {
namespace {

const platform::KeyString esc_key = platform::character_key(platform::code::esc);
const platform::KeyString enter_key = platform::character_key(platform::code::enter);
const platform::KeyString f1_key = platform::extended_key(platform::scan::f1);

}  // namespace

void run_pass() {
    ProgramState& s = state();
    if (s.key == f1_key) help::show_help_and_exit();
    act_on_speed_key(s.key);
    run_delay_loop(s.delay_count);
    growth_step();
    ++s.passes;
    s.key = platform::key_read();
}

void run_main_loop() {
    ProgramState& s = state();
    for (;;) {
        if (s.key == esc_key) help::show_help_and_exit();
        s.activity = Activity::growing;
        while (s.key != esc_key && s.key != enter_key) run_pass();
        // An empty key string counts as a space here.
        if (!s.key.empty() && static_cast<unsigned char>(s.key[0]) == platform::code::enter) {
            editor::run_editor_mode();
            s.key.clear();
        }
    }
}

}  // namespace automaton
