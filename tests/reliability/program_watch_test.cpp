// The watch that the fuzz targets and the soak rely on: quiet on a sound run, and it notices
// each kind of fault it is there for.
#include "tests/reliability/program_watch.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/machine.h"
#include "state/program_state.h"
#include "tests/support/plane_bytes.h"

namespace {

using platform::character_key;
using platform::extended_key;

constexpr std::int64_t fault_after_passes = 300;

// Growth, a visit to editor mode with typing, a fill and a move, then the end.
void sound_run_keys(reliability::WatchedRun& run) {
    run.key_after_pass(10, character_key(platform::code::enter));
    for (const char* key : {"A", "b"}) run.key_at(0.2, key);
    run.key_at(0.5, extended_key(platform::scan::up));
    run.key_at(0.6, extended_key(platform::scan::del));
    run.key_at(0.8, character_key(platform::code::esc));
    run.key_at(1.0, character_key(platform::code::esc));
    run.key_at(1.0, " ");
}

// A visible cell that growth has written, so that it shows a glyph.
state::CellPosition written_cell() {
    const state::CellField& cells = state::program_state().cells;
    for (std::int16_t row = 1; row <= 60; ++row)
        for (std::int16_t column = 1; column <= 80; ++column)
            if (cells.value(row, column) > 0 && cells.value(row, column) < 200)
                return {row, column};
    return {1, 1};
}

TEST(ProgramWatch, FindsNothingWrongWithASoundRun) {
    const auto& page =
        reliability::reference_help_page();  // a run of its own, made before this one
    reliability::WatchedRun run;
    sound_run_keys(run);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.problems(page), std::vector<std::string>{});
    // The run went through editor mode: two letters written from row 30 column 40, then Up.
    EXPECT_EQ(state::program_state().cursor, (state::CellPosition{29, 42}));
}

TEST(ProgramWatch, NoticesEachKindOfFault) {
    struct Case {
        const char* fault;
        std::function<void()> make;
        const char* told;
    };
    const Case cases[] = {
        {"a pixel of a cell changed",
         [] {
             const state::CellPosition cell = written_cell();
             const auto offset =
                 static_cast<std::uint16_t>(8 * (cell.row - 1) * 80 + cell.column - 1);
             testing_support::store_plane_byte(platform::machine().adapter, 2, offset, 0x81);
         },
         "does not show the glyph"},
        {"a value stored and not drawn",
         [] {
             const state::CellPosition cell = written_cell();
             state::program_state().cells.store(
                 cell.row, cell.column,
                 state::program_state().cells.value(cell.row, cell.column) + 1);
         },
         "does not show the glyph"},
        {"a value past 223", [] { state::program_state().cells.store(5, 5, 224); }, "holds 224"},
        {"the cursor off the field",
         [] {
             state::program_state().cursor = {61, 40};
         },
         "the cursor is at row 61"},
        {"position1 off the field",
         [] {
             state::program_state().position1 = {30, 0};
         },
         "position1 is at row 30 column 0"},
        {"a border cell written", [] { state::program_state().cells.store(0, 7, 3); }, "border"},
    };
    for (const Case& c : cases) {
        reliability::WatchedRun run;
        bool done = false;
        run.on_service_call = [&] {
            if (!done && state::program_state().passes == fault_after_passes) {
                done = true;
                c.make();
            }
        };
        run.run(platform::microseconds_per_second / 2);
        ASSERT_TRUE(done) << c.fault;
        const auto& problems = run.watch().problems();
        ASSERT_FALSE(problems.empty()) << c.fault;
        EXPECT_NE(problems.front().find(c.told), std::string::npos)
            << c.fault << ": " << problems.front();
    }
}

TEST(ProgramWatch, AnEndOtherThanThroughTheHelpPageIsAProblem) {
    const auto& page = reliability::reference_help_page();
    reliability::WatchedRun run;
    run.key_after_pass(5, character_key(platform::code::esc));
    run.key_after_pass(5, " ");
    // The page is not the one the program shows when the screen is changed under it.
    run.on_service_call = [] {
        if (state::program_state().activity == state::Activity::help)
            platform::machine().adapter.set_pixel(3, 340, 14);
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.problems(page),
              std::vector<std::string>{"ended on a help and exit screen unlike the page"});
}

}  // namespace
