/*
 * Owns the one ProgramState, made on first use; a reset destroys it, so references taken earlier
 * from state() must not be kept.
 */
#include "automaton/program_state.h"

#include <memory>

namespace automaton {
namespace {

std::unique_ptr<ProgramState>& instance() {
    static std::unique_ptr<ProgramState> program_state = std::make_unique<ProgramState>();
    return program_state;
}

}  // namespace

ProgramState& state() {
    return *instance();
}

void reset_state() {
    instance() = std::make_unique<ProgramState>();
}

}  // namespace automaton
