#include "automaton/growth_step.h"

#include <algorithm>
#include <bit>

#include "automaton/program_state.h"
#include "platform/services.h"

namespace automaton {
namespace {

// Adding 1.5 * 2^52 to a double below 2^51 leaves it no fraction bits, so the processor's own
// rounding, to nearest with ties to even, rounds it: as nearbyint does, but without a library
// call on every growth step. The rounded value is then the difference of the two bit patterns,
// with no subtraction and conversion back in floating point.
constexpr double rounding_shift = 6755399441055744.0;

std::int64_t round_half_even(double value) {
    return std::bit_cast<std::int64_t>(value + rounding_shift) -
           std::bit_cast<std::int64_t>(rounding_shift);
}

// The product and sum are exact in double, so the rounding sees the exact value.
std::int16_t random_index(double count) {
    const double u = platform::random();
    return static_cast<std::int16_t>(round_half_even(count * u + 1.5) - 1);
}

}  // namespace

// Growth never goes past code 254: a neighbour of 222 (code 254) or 223 (code 255, which only
// editor mode writes) is followed by the space, so no value above 223 is ever stored.
std::int16_t grown_value(std::int16_t highest_neighbour) {
    return highest_neighbour >= last_grown_value ? 0
                                                 : static_cast<std::int16_t>(highest_neighbour + 1);
}

void growth_step() {
    const std::int16_t row = random_index(last_row);
    const std::int16_t column = random_index(last_column);
    const CellField& cells = state().cells;
    const std::int16_t highest =
        std::max({cells.value(row - 1, column), cells.value(row + 1, column),
                  cells.value(row, column - 1), cells.value(row, column + 1)});
    set_cell(row, column, grown_value(highest));
}

}  // namespace automaton
