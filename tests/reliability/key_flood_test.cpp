// A flood of keys at once: the buffer keeps the first 15 and drops the rest, while the
// pattern grows and in editor mode alike, and floods leave the memory in use as it was.
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/keyboard/bios_keyboard.h"
#include "platform/machine.h"
#include "state/program_state.h"
#include "tests/reliability/program_watch.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using platform::character_key;

constexpr int flood_keys = 1000;
constexpr int kept_keys = static_cast<int>(platform::key_buffer_capacity);
constexpr std::int16_t delay_step = 10;
constexpr std::int16_t x_value = 'x' - 32;

std::size_t heap_in_use_bytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Puts the same key flood_keys times at once; returns how many the buffer took.
int flood(const platform::KeyString& key) {
    int taken = 0;
    for (int i = 0; i < flood_keys; ++i) taken += platform::machine().keys.push(key) ? 1 : 0;
    return taken;
}

int cells_holding(std::int16_t value) {
    int count = 0;
    for (std::int16_t row = 1; row <= 60; ++row)
        for (std::int16_t column = 1; column <= 80; ++column)
            count += state::program_state().cells.value(row, column) == value ? 1 : 0;
    return count;
}

TEST(KeyFlood, FifteenOfAThousandKeysAreKeptWhileGrowingAndInEditorMode) {
    const auto& page = reliability::reference_help_page();
    reliability::WatchedRun run;
    int growing_taken = -1;
    int editor_taken = -1;
    std::int16_t delay_after_flood = -1;
    int x_cells_on_leaving = -1;
    run.on_service_call = [&] {
        const state::ProgramState& s = state::program_state();
        if (growing_taken < 0 && s.passes == 5) growing_taken = flood("-");
        if (s.passes == 200 && delay_after_flood < 0) delay_after_flood = s.delay_count;
        if (editor_taken < 0 && s.activity == state::Activity::editor) editor_taken = flood("x");
        if (editor_taken >= 0 && x_cells_on_leaving < 0 && s.activity == state::Activity::growing)
            x_cells_on_leaving = cells_holding(x_value);
    };
    run.key_after_pass(300, character_key(platform::code::enter));
    run.key_at(5.0, character_key(platform::code::esc));
    run.key_at(6.0, character_key(platform::code::esc));
    run.key_at(6.0, " ");
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.problems(page), std::vector<std::string>{});
    EXPECT_EQ(growing_taken, kept_keys);
    EXPECT_EQ(delay_after_flood, kept_keys * delay_step);
    EXPECT_TRUE(run.host.tones.empty());
    EXPECT_EQ(editor_taken, kept_keys);
    EXPECT_EQ(x_cells_on_leaving, kept_keys);
    EXPECT_EQ(state::program_state().cursor, (state::CellPosition{30, 40 + kept_keys}));
}

// The heap may move by an allocation or two of the library's own between two looks; a flood
// that kept anything would add up far beyond this over the floods after settling.
TEST(KeyFlood, FloodsLeaveTheMemoryInUseAsItWas) {
    constexpr std::size_t allowed_growth_bytes = 1024;
    constexpr int floods = 200;
    constexpr int flood_every_passes = 20;
    constexpr int settled_after_floods = 10;
    reliability::WatchedRun run;
    int floods_made = 0;
    std::size_t settled_bytes = 0;
    std::size_t last_bytes = 0;
    run.on_service_call = [&] {
        const std::int64_t passes = state::program_state().passes;
        if (floods_made == floods || passes != (floods_made + 1) * flood_every_passes) return;
        flood("a");
        ++floods_made;
        if (floods_made == settled_after_floods) settled_bytes = heap_in_use_bytes();
        last_bytes = heap_in_use_bytes();
    };
    run.run((floods + 5) * flood_every_passes * platform::key_read_cost_us);
    EXPECT_EQ(floods_made, floods);
    EXPECT_EQ(run.watch().problems(), std::vector<std::string>{});
    EXPECT_GT(settled_bytes, 0u);
    EXPECT_LE(last_bytes, settled_bytes + allowed_growth_bytes);
}

}  // namespace
