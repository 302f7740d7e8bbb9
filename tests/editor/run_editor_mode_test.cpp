/*
 * Runs editor mode on a test machine with scripted keys and checks the cursor, the marked corner,
 * the stored cells and the drawn pixels. The fixture works through the host's service-call hook:
 * each call may feed one waiting key and, while logging is on, picks up the cell just written.
 * Tests that log compare the exact order of writes, while the others read the cell table directly,
 * since logging erases the values it has seen. Program state lasts from one visit to the next
 * within a test, so cases in a loop set their own starting positions.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "editor/editor_mode.h"
#include "glyphs/draw_glyphs.h"
#include "platform/machine.h"
#include "platform/services.h"
#include "state/program_state.h"
#include "tests/support/font_fixture.h"
#include "tests/support/fresh_state.h"

namespace {

using platform::KeyString;
using platform::machine;
using state::CellPosition;
using state::program_state;

const KeyString esc = platform::character_key(platform::code::esc);
const KeyString enter = platform::character_key(platform::code::enter);
const KeyString f1 = platform::extended_key(platform::scan::f1);
const KeyString del = platform::extended_key(platform::scan::del);
const KeyString insert = platform::extended_key(platform::scan::insert);
const KeyString up = platform::extended_key(platform::scan::up);
const KeyString down = platform::extended_key(platform::scan::down);
const KeyString left = platform::extended_key(platform::scan::left);
const KeyString right = platform::extended_key(platform::scan::right);

// Cannot be mistaken for a written character, whose values run from 0 for code 32 to 223 for code
// 255.
constexpr std::int16_t not_written = -1;
constexpr int cell_foreground = 11;
constexpr int cell_background = 1;

// One logged write. Lists of these are compared whole, so a wrong order fails as surely as a wrong
// value.
struct SetCellCall {
    std::int16_t row;
    std::int16_t column;
    std::int16_t value;
    bool operator==(const SetCellCall&) const = default;
};

// Lets GoogleTest print readable cells when two lists differ.
std::ostream& operator<<(std::ostream& out, const SetCellCall& call) {
    return out << "(" << call.row << ", " << call.column << ": " << call.value << ")";
}

// 'A' is code 65 and gives 33. The unsigned parameter keeps codes above 127 from turning negative.
std::int16_t value_of(unsigned char code) {
    return static_cast<std::int16_t>(code - 32);
}

class EditorMode : public ::testing::Test {
  protected:
    // The machine and state must exist before the mode and font are set on them. The mode fits the
    // field exactly: 80 columns and 60 rows of 8 by 8 pixels make 640 by 480. The stop time bounds
    // a visit that would otherwise wait for keys without end.
    void SetUp() override {
        testing_support::start_test_machine_and_state(host);
        host.stop_at_us = 5 * platform::microseconds_per_second;
        platform::set_mode(platform::VideoMode::vga_640x480);
        program_state().font.bytes = testing_support::patterned_font();
        host.on_service_call = [this] {
            feed_next_key();
            if (logging) log_set_cells();
        };
    }

    // One visit of editor mode; each key is waiting when the cursor starts to blink for it.
    void visit(const std::vector<KeyString>& keys) {
        // A visit's list has to end with Enter or Esc, the keys that leave the mode. An empty
        // queue afterwards shows that no earlier key ended the visit.
        pending.assign(keys.begin(), keys.end());
        editor::run_editor_mode();
        EXPECT_TRUE(pending.empty()) << "editor mode left before its last key";
    }

    // Only an empty buffer is refilled, so the second key arrives after the first has been read
    // and keys never pile up.
    void feed_next_key() {
        if (machine().keys.empty() && !pending.empty()) {
            machine().keys.push(pending.front());
            pending.pop_front();
        }
    }

    // set_cell stores its value, then makes one service call (the character) before it
    // draws; every visible cell holds not_written, so the cell that differs there is the one
    // just set. Putting not_written back lets a second write of the same value show too.
    void start_logging() {
        // The border ring is left out and keeps its zeros. Entries already in set_cells stay, so a
        // test that logs several cases clears the list itself.
        for (std::int16_t row = state::first_row; row <= state::last_row; ++row)
            for (std::int16_t column = state::first_column; column <= state::last_column; ++column)
                program_state().cells.store(row, column, not_written);
        logging = true;
    }

    // The scan goes by row and column, so the log shows the true order only while at most one cell
    // is written between two service calls. Resetting the cell also means that its value can no
    // longer be read from the table afterwards.
    void log_set_cells() {
        for (std::int16_t row = state::first_row; row <= state::last_row; ++row)
            for (std::int16_t column = state::first_column; column <= state::last_column; ++column)
                if (const std::int16_t value = program_state().cells.value(row, column);
                    value != not_written) {
                    set_cells.push_back({row, column, value});
                    program_state().cells.store(row, column, not_written);
                }
    }

    // Whether the cell shows the glyph of this code in light cyan on blue, all 64 pixels.
    static bool shows_character(CellPosition cell, unsigned char code) {
        // Cells count from 1 and pixels from 0: row 30, column 40 starts at x 312, y 232.
        const int left_x = 8 * (cell.column - 1);
        const int top_y = 8 * (cell.row - 1);
        for (int r = 0; r < 8; ++r)
            for (int bit = 0; bit < 8; ++bit) {
                // The top bit of a glyph byte is the leftmost pixel, so bit 0 of the loop shifts
                // by 7.
                const bool lit =
                    (program_state().font.bytes[state::glyph_record_bytes * code + r] >>
                     (7 - bit)) &
                    1;
                if (machine().adapter.pixel(left_x + bit, top_y + r) !=
                    (lit ? cell_foreground : cell_background))
                    return false;
            }
        return true;
    }

    testing_support::TestHost host;
    std::deque<KeyString> pending;
    bool logging = false;
    std::vector<SetCellCall> set_cells;
};

TEST_F(EditorMode, ArrowAndJumpKeysMoveTheCursorAndDrawNothing) {
    struct Case {
        CellPosition from;
        KeyString key;
        CellPosition to;
    };
    // Moves past an edge wrap within the same row or column: left from column 1 goes to column 80
    // of the same row, not of the row above. The Insert case checks that marking a corner leaves
    // the cursor where it is.
    const Case cases[] = {
        {{30, 40}, up, {29, 40}},
        {{1, 40}, up, {60, 40}},
        {{30, 40}, down, {31, 40}},
        {{60, 7}, down, {1, 7}},
        {{12, 40}, left, {12, 39}},
        {{12, 1}, left, {12, 80}},
        {{12, 40}, right, {12, 41}},
        {{12, 80}, right, {12, 1}},
        {{45, 33}, platform::extended_key(platform::scan::page_up), {1, 33}},
        {{2, 33}, platform::extended_key(platform::scan::page_down), {60, 33}},
        {{45, 33}, platform::extended_key(platform::scan::home), {45, 1}},
        {{45, 33}, platform::extended_key(platform::scan::end), {45, 80}},
        {{45, 33}, insert, {45, 33}},
    };
    // Logging starts once and the list is never cleared, so the check after the loop covers every
    // visit.
    start_logging();
    for (const Case& c : cases) {
        // An extended key is two characters, and the second, its scan code, tells the cases apart.
        SCOPED_TRACE(testing::Message() << c.from.row << "," << c.from.column << " key "
                                        << static_cast<int>(c.key[1]));
        program_state().cursor = c.from;
        visit({c.key, esc});
        EXPECT_EQ(program_state().cursor, c.to);
    }
    EXPECT_TRUE(set_cells.empty());
    // Insert is the one key here that sets position1, and it was pressed at this cell.
    EXPECT_EQ(program_state().position1, (CellPosition{45, 33}));
}

TEST_F(EditorMode, WritingStoresAndDrawsTheCharacterThenAdvances) {
    struct Case {
        CellPosition from;
        unsigned char code;
        CellPosition to;
    };
    // Writing past column 80 goes on in the next row, and past the last cell at row 1, column 1.
    // '-' and '+', which change the speed in the main loop, are ordinary characters here, and 128
    // and 255 cover codes that are negative as a signed char.
    const Case cases[] = {
        {{30, 40}, 'A', {30, 41}}, {{7, 80}, 'z', {8, 1}},    {{60, 80}, '!', {1, 1}},
        {{30, 40}, ' ', {30, 41}}, {{30, 40}, 255, {30, 41}}, {{30, 40}, '-', {30, 41}},
        {{30, 40}, '+', {30, 41}}, {{30, 40}, 128, {30, 41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        program_state().cursor = c.from;
        const KeyString key = platform::character_key(c.code);
        // Logging stays off, because it would replace the stored value before the next check reads
        // it.
        visit({key, esc});
        EXPECT_EQ(program_state().cells.value(c.from.row, c.from.column), value_of(c.code));
        EXPECT_TRUE(shows_character(c.from, c.code));
        EXPECT_EQ(program_state().cursor, c.to);
        // The Esc that ended the visit has not replaced the written character.
        EXPECT_EQ(program_state().editor.last_character, key);
    }
    EXPECT_EQ(program_state().position1, state::start_cursor);
}

// Only the two-character keys move the cursor; their second characters alone are written.
TEST_F(EditorMode, ScanCodeLettersTypedAloneAreWritten) {
    // Each letter has the code of an extended key's second byte: 'H' is 72, as in Up, and ';' is
    // 59, as in F1. A check of the last byte alone would move the cursor instead of writing.
    for (const char letter : std::string("HPKMIQGORS;")) {
        SCOPED_TRACE(letter);
        program_state().cursor = {20, 20};
        visit({std::string(1, letter), esc});
        EXPECT_EQ(program_state().cells.value(20, 20), value_of(letter));
        EXPECT_EQ(program_state().cursor, (CellPosition{20, 21}));
    }
}

TEST_F(EditorMode, F1RepeatsTheLastCharacterOfTheVisit) {
    struct Case {
        std::vector<KeyString> keys;
        std::vector<SetCellCall> expected;
    };
    // With nothing written yet in the visit, F1 does nothing. After code 255 two presses give
    // three cells of value 223 in columns 40 to 42.
    const Case cases[] = {
        {{f1, esc}, {}},
        {{"A", f1, esc}, {{30, 40, value_of('A')}, {30, 41, value_of('A')}}},
        {{platform::character_key(255), f1, f1, esc},
         {{30, 40, 223}, {30, 41, 223}, {30, 42, 223}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        program_state().cursor = {30, 40};
        start_logging();
        set_cells.clear();
        visit(c.keys);
        EXPECT_EQ(set_cells, c.expected);
        // Each write moves one column on, so three writes from column 40 end at 43.
        EXPECT_EQ(program_state().cursor,
                  (CellPosition{30, static_cast<std::int16_t>(40 + c.expected.size())}));
    }
}

TEST_F(EditorMode, ControlCharactersAndUnknownExtendedKeysAreIgnored) {
    // Code 31 is the last one below the space. The extended keys ending in ' ' and 255 would be
    // printable if their leading zero byte were overlooked.
    const KeyString ignored[] = {
        platform::character_key(platform::code::backspace),
        platform::character_key(platform::code::tab),
        platform::character_key(platform::code::line_feed),
        platform::character_key(1),
        platform::character_key(31),
        platform::extended_key(60),  // F2
        platform::extended_key(platform::scan::shift_tab),
        platform::extended_key(0),
        platform::extended_key(' '),
        platform::extended_key(255),
    };
    for (const KeyString& key : ignored) {
        // The cast through unsigned char prints a last byte of 255 as 255 instead of a negative
        // number.
        SCOPED_TRACE(testing::Message()
                     << key.size() << " bytes, last "
                     << static_cast<int>(static_cast<unsigned char>(key.back())));
        program_state().cursor = {30, 40};
        start_logging();
        set_cells.clear();
        // The "A" comes first so that an ignored key can be seen to leave the last character alone
        // as well as the cells and the cursor.
        visit({"A", key, esc});
        EXPECT_EQ(set_cells, (std::vector<SetCellCall>{{30, 40, value_of('A')}}));
        EXPECT_EQ(program_state().cursor, (CellPosition{30, 41}));
        EXPECT_EQ(program_state().editor.last_character, "A");
    }
}

TEST_F(EditorMode, EnterOrEscLeavesWithTheKeyInTheKeyString) {
    for (const KeyString& key : {enter, esc}) {
        // Set back for each key, because the activity stays at editor after a visit and the second
        // round would otherwise prove nothing.
        program_state().activity = state::Activity::growing;
        visit({"q", key});
        EXPECT_EQ(program_state().key, key);
        EXPECT_EQ(program_state().activity, state::Activity::editor);
    }
}

TEST_F(EditorMode, RectangleFillRunsFromPosition1TowardsTheCursor) {
    // Fill with spaces: Delete is the first key of the visit.
    struct Case {
        CellPosition position1;
        CellPosition cursor;
        std::vector<SetCellCall> expected;
    };
    // The fill starts at position1 and goes along its row towards the cursor's column, then on to
    // the next row towards the cursor's. From (5, 9) to (6, 8) it therefore takes column 9 before
    // 8 in both rows. Both corners are included, so equal corners fill one cell.
    const Case cases[] = {
        {{3, 3}, {3, 3}, {{3, 3, 0}}},
        {{1, 79}, {2, 80}, {{1, 79, 0}, {1, 80, 0}, {2, 79, 0}, {2, 80, 0}}},
        {{60, 1}, {59, 2}, {{60, 1, 0}, {60, 2, 0}, {59, 1, 0}, {59, 2, 0}}},
        {{5, 9}, {6, 8}, {{5, 9, 0}, {5, 8, 0}, {6, 9, 0}, {6, 8, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position1.row << "," << c.position1.column);
        program_state().position1 = c.position1;
        program_state().cursor = c.cursor;
        start_logging();
        set_cells.clear();
        visit({del, esc});
        EXPECT_EQ(set_cells, c.expected);
        // Checked by pixels, as the log has already replaced the stored values.
        for (const SetCellCall& call : c.expected)
            EXPECT_TRUE(shows_character({call.row, call.column}, ' '));
        EXPECT_EQ(program_state().cursor, c.cursor);
        EXPECT_EQ(program_state().position1, c.position1);
    }
}

TEST_F(EditorMode, DeleteTwiceFillsTheSameRectangleWithTheLastCharacterTwice) {
    program_state().position1 = {10, 70};
    program_state().cursor = {5, 59};
    start_logging();
    visit({"#", del, del, esc});

    // Writing '#' at (5, 59) moves the cursor to column 60, so that cell lies outside the
    // rectangle. Rows 10 to 5 and columns 70 to 60 make 66 cells, and two fills bring the log to
    // 133 entries.
    std::vector<SetCellCall> expected{{5, 59, value_of('#')}};
    for (int fill = 0; fill < 2; ++fill)
        for (std::int16_t row = 10; row >= 5; --row)
            for (std::int16_t column = 70; column >= 60; --column)
                expected.push_back({row, column, value_of('#')});
    EXPECT_EQ(set_cells, expected);
    EXPECT_EQ(program_state().cursor, (CellPosition{5, 60}));
    EXPECT_EQ(program_state().position1, (CellPosition{10, 70}));
    EXPECT_EQ(program_state().editor.last_character, "#");
}

TEST_F(EditorMode, InsertMarksTheCornerForTheNextFill) {
    program_state().cursor = {20, 15};
    start_logging();
    // Insert marks (20, 15), then Right and Up take the cursor to (19, 16), so the fill covers two
    // rows of two cells, starting with row 20. No character was written in this visit, so it fills
    // with spaces, value 0.
    visit({insert, right, up, del, esc});
    EXPECT_EQ(program_state().position1, (CellPosition{20, 15}));
    EXPECT_EQ(set_cells,
              (std::vector<SetCellCall>{{20, 15, 0}, {20, 16, 0}, {19, 15, 0}, {19, 16, 0}}));
}

TEST_F(EditorMode, LeavingAndEnteringAgainKeepsCursorAndPosition1ButNotTheLastCharacter) {
    // Up leads to (29, 40), Insert marks it, and writing "Q" there leaves the cursor at (29, 41).
    visit({up, insert, "Q", esc});
    EXPECT_EQ(program_state().editor.last_character, "Q");

    start_logging();
    // F1 finds no character to repeat, since entry emptied it. Left returns to the marked cell, so
    // Delete fills just that one, with a space.
    visit({f1, left, del, esc});
    EXPECT_EQ(program_state().cursor, (CellPosition{29, 40}));
    EXPECT_EQ(program_state().position1, (CellPosition{29, 40}));
    EXPECT_EQ(set_cells, (std::vector<SetCellCall>{{29, 40, 0}}));
    EXPECT_TRUE(program_state().editor.last_character.empty());
}

TEST_F(EditorMode, BarBlinksOverTheCursorsCellAndLeavesItAsItWas) {
    const CellPosition cell{12, 34};
    glyphs::set_cell(cell.row, cell.column, value_of('A'));
    program_state().cursor = cell;
    const int left_x = 8 * (cell.column - 1);
    const int top_y = 8 * (cell.row - 1);
    bool bar_seen = false;
    // Replaces the fixture's hook, so this test feeds its own key and logs nothing.
    host.on_service_call = [&] {
        const auto now = machine().now_us;
        if (now >= 30'000 && now < 40'000) {
            int bar_pixels = 0;
            // The bar covers the two lowest pixel rows of the cell, here y 94 and 95 from x 264,
            // which makes 16 pixels. The last service call between 30 and 40 ms decides bar_seen,
            // and without one it stays false.
            for (int y = top_y + 6; y <= top_y + 7; ++y)
                for (int x = left_x; x < left_x + 8; ++x)
                    bar_pixels += machine().adapter.pixel(x, y) == cell_foreground;
            bar_seen = bar_pixels == 16;
        }
        // Esc is held back until 50 ms, after the interval in which the bar is looked for.
        if (now >= 50'000 && machine().keys.empty()) machine().keys.push(esc);
    };
    editor::run_editor_mode();
    EXPECT_TRUE(bar_seen);
    // All 64 pixels are compared, so a remnant of the bar over the glyph would fail here.
    EXPECT_TRUE(shows_character(cell, 'A'));
}

}  // namespace
