// Placeholder until editor mode lands: leaves at once, as Enter or Esc would.
#include "editor/run_editor_mode.h"

#include "automaton/program_state.h"

namespace editor {

void run_editor_mode() {
    automaton::state().key = platform::character_key(platform::code::enter);
}

}  // namespace editor
