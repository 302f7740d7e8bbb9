/*
 * Checks the text services on a test machine in the 640 x 350 mode: setting colours, printing with
 * wrapping and scrolling, and clearing the page. The services take no machine argument and act on
 * the shared platform::machine(), so the fixture starts it and sets the mode before each test. The
 * tests then read the results back from that machine, as cursor position, colours and palette, and
 * as pixels through shows_text_page.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"
#include "platform/services.h"
#include "tests/help/text_page.h"
#include "tests/support/fresh_state.h"

namespace {

using platform::FailureNumber;
using platform::LineEnd;
using platform::machine;

// All six bits set, the highest background value that is accepted; 64 is refused below.
constexpr int ega_white = 0x3F;
constexpr int light_grey = 7;

class TextServices : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::start_test_machine_and_state(host);
        // With glyphs of 8 x 14 pixels this mode holds 80 columns and 25 rows, the limits which
        // the print test relies on.
        platform::set_mode(platform::VideoMode::ega_640x350);
    }
    testing_support::TestHost host;
};

TEST_F(TextServices, TheBackgroundIsAnyEgaColourValueAndBecomesPaletteEntryZero) {
    platform::text_colours(light_grey, ega_white);
    EXPECT_EQ(machine().adapter.palette().rgb(0), (platform::Rgb{0xFF, 0xFF, 0xFF}));
    // Out of range, either colour: a failure, and nothing changes.
    for (const auto& [foreground, background] : {std::pair{16, 1}, {-1, 1}, {7, 64}, {7, -1}}) {
        try {
            platform::text_colours(foreground, background);
            ADD_FAILURE() << foreground << ", " << background << " accepted";
        } catch (const platform::Failure& failure) {
            EXPECT_EQ(failure.number(), FailureNumber::illegal_function_call);
        }
        // Compared with the colours set before the loop, so a call that stored its good value
        // before refusing the bad one would be caught.
        EXPECT_EQ(machine().text_foreground, light_grey);
        EXPECT_EQ(machine().adapter.palette().attribute(0), ega_white);
    }
}

TEST_F(TextServices, PrintWrapsAfterColumn80AndALineEndOnRow25ScrollsUp) {
    platform::text_colours(light_grey, 1);
    const std::string full_row(80, 'A');
    // The 80 A's fill row 1 and B lands in row 2, column 1, which leaves the cursor at column 2.
    // The loop of empty lines then needs 23 line ends to get from row 2 to row 25.
    platform::print(full_row + "B", LineEnd::none);
    EXPECT_EQ(machine().text.row, 2);
    EXPECT_EQ(machine().text.column, 2);
    while (machine().text.row < 25) platform::print("", LineEnd::newline);
    // The line end on row 25 scrolls the page up one row: the A's are gone, B and C move up.
    platform::print("C", LineEnd::newline);
    EXPECT_EQ(machine().text.row, 25);
    EXPECT_EQ(machine().text.column, 1);
    // After the scroll B has moved from row 2 to row 1 and C from row 25 to row 24, with 22 blank
    // rows between them. Row 25 is past the list and so must be blank too.
    EXPECT_TRUE(testing_support::shows_text_page(machine().adapter,
                                                 {{"B", testing_support::light_grey_rgb},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {},
                                                  {"C", testing_support::light_grey_rgb}},
                                                 testing_support::blue_rgb));
}

TEST_F(TextServices, ClearScreenBlanksThePageAndHomesTheTextButKeepsThePalette) {
    platform::text_colours(light_grey, 1);
    platform::print("text", LineEnd::newline);
    // Without a line end the cursor stays at row 2, column 5, so both coordinates have to change
    // for the homing check to pass.
    platform::print("more", LineEnd::none);
    platform::clear_screen();
    EXPECT_EQ(machine().text.row, 1);
    EXPECT_EQ(machine().text.column, 1);
    EXPECT_EQ(machine().adapter.palette().attribute(0), 1);
    // An empty list requires every row to be blank, in the background colour that was set before
    // the clearing.
    EXPECT_TRUE(testing_support::shows_text_page(machine().adapter, {}, testing_support::blue_rgb));
}

}  // namespace
