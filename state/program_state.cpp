/*
 * Owns the one program state and keeps the plain pointer in step with it; a reset destroys the old
 * object, so earlier references dangle.
 */
#include "state/program_state.h"

#include <memory>

namespace state {
namespace {

std::unique_ptr<ProgramState>& instance() {
    static std::unique_ptr<ProgramState> program_state = std::make_unique<ProgramState>();
    return program_state;
}

}  // namespace

ProgramState* detail::current_state = instance().get();

void reset_program_state() {
    instance() = std::make_unique<ProgramState>();
    detail::current_state = instance().get();
}

}  // namespace state
