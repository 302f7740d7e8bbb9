/*
 * Checks the growth rule at three levels: the value step alone, the first four cells of a run, and
 * the whole field after 200,000 passes. The last compares the program with a second implementation
 * kept here, which shares no code with it. Both full runs end through keys fed in after a chosen
 * pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "automaton/main_loop.h"
#include "platform/machine.h"
#include "state/program_state.h"
#include "tests/support/program_run.h"

namespace {

using testing_support::ProgramRun;

TEST(Growth, GrownValueIsOneAboveTheHighestNeighbourAndTheSpaceAfterCode254) {
    const std::array<std::pair<std::int16_t, std::int16_t>, 5> cases = {{
        {0, 1},
        {100, 101},
        {221, 222},
        {222, 0},
        {223, 0},  // 223 is code 255, typed in editor mode
    }};
    for (const auto& [highest, grown] : cases)
        EXPECT_EQ(automaton::grown_value(highest), grown) << highest;
}

TEST(Growth, EveryRunStartsWithTheSameCells) {
    ProgramRun run;
    std::vector<state::CellPosition> written;
    run.end_after_pass(4);
    run.run();
    const auto& cells = state::program_state().cells;
    for (std::int16_t r = 0; r < state::field_rows; ++r)
        for (std::int16_t c = 0; c < state::field_columns; ++c)
            if (cells.value(r, c)) written.push_back({r, c});
    // In the order of the scan, not of growth: {43, 43} is grown first but found last. No two of
    // these cells are neighbours, so each holds 1.
    const std::vector<state::CellPosition> expected = {{1, 61}, {19, 62}, {35, 24}, {43, 43}};
    EXPECT_EQ(written, expected);
    for (const auto& p : expected) EXPECT_EQ(cells.value(p.row, p.column), 1);
    EXPECT_EQ(state::program_state().passes, 4);
}

// The growth rule computed on its own, from the generator's definition, to compare with the
// program's field after many passes.
std::array<std::array<int, 82>, 62> independent_field(int passes) {
    std::array<std::array<int, 82>, 62> field{};
    std::uint64_t state = 327680;
    auto next = [&state] {
        // Both factors are below 2^24, so the product stays below 2^48 and fits. The new state is
        // below 2^24 too, which a float holds exactly.
        state = (state * 16598013 + 12820163) % (1u << 24);
        return static_cast<double>(static_cast<float>(state) / (1 << 24));
    };
    for (int i = 0; i < passes; ++i) {
        // The row is drawn before the column. The sum runs from 1.5 to just under 61.5 and rounds
        // to 2..61, so rows are 1..60 and the neighbours stay inside the array. The first two
        // draws, about 0.7055 and 0.5334, give row 43, column 43.
        const int row = static_cast<int>(std::nearbyint(60 * next() + 1.5)) - 1;
        const int column = static_cast<int>(std::nearbyint(80 * next() + 1.5)) - 1;
        const int m = std::max({field[row - 1][column], field[row + 1][column],
                                field[row][column - 1], field[row][column + 1]});
        field[row][column] = m >= 222 ? 0 : m + 1;
    }
    return field;
}

TEST(Growth, FieldAfterManyPassesEqualsAnIndependentComputation) {
    constexpr int passes = 200'000;
    ProgramRun run;
    run.end_after_pass(passes);
    // At 400 us a pass the run needs at least 80 s of machine time, more than the default stop of
    // 60 s.
    run.run(3600 * platform::microseconds_per_second);
    ASSERT_EQ(state::program_state().passes, passes);
    const auto expected = independent_field(passes);
    const auto& cells = state::program_state().cells;
    int highest = 0;
    for (std::int16_t r = 0; r < state::field_rows; ++r)
        for (std::int16_t c = 0; c < state::field_columns; ++c) {
            ASSERT_EQ(cells.value(r, c), expected[r][c]) << "row " << r << " column " << c;
            highest = std::max(highest, expected[r][c]);
        }
    EXPECT_GT(highest, 100);  // the run reaches far into the character set
}

}  // namespace
