#include "editor/blink_cursor.h"

#include <vector>

#include "platform/services.h"

namespace editor {
namespace {

constexpr float half_period_s = 0.1f;
constexpr float seconds_per_day = 24.0f * 60.0f * 60.0f;
constexpr int bar_width_px = 8;
constexpr int words_per_line = 4;

// The clock goes back to 0 at midnight; taken modulo a day, the time since the start of a
// phase stays right across it, so the bar keeps blinking.
float seconds_since(float start_s) {
    const float elapsed_s = platform::clock() - start_s;
    return elapsed_s < 0.0f ? elapsed_s + seconds_per_day : elapsed_s;
}

// Waits out one phase: until half a period has passed or a key has been read. The time is
// tested first, and a key is read only while none has been taken yet.
void wait_phase(platform::KeyString& key) {
    const float start_s = platform::clock();
    while (seconds_since(start_s) < half_period_s && key.empty()) key = platform::key_read();
}

}  // namespace

platform::KeyString blink_cursor(std::int16_t colour, std::int16_t first_line,
                                 std::int16_t last_line, std::int16_t pixel_row,
                                 std::int16_t byte_column) {
    const int x = bar_width_px * byte_column;
    const platform::Point top_left{x, pixel_row + first_line};
    const platform::Point bottom_right{x + bar_width_px - 1, pixel_row + last_line};

    // Saved once; every off phase puts back this same block.
    std::vector<std::int16_t> save_area(
        static_cast<std::size_t>(words_per_line * (last_line - first_line + 1) + 1));
    platform::save_block(top_left, bottom_right, save_area);

    platform::KeyString key;
    while (key.empty()) {
        platform::filled_box(top_left, bottom_right, colour);
        wait_phase(key);
        platform::restore_block(top_left, save_area);
        wait_phase(key);
    }
    return key;
}

}  // namespace editor
