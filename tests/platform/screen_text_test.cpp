// The screen as text while the pattern grows and in editor mode: the 60 rows of 80 cells, each
// cell's character by code page 852, a cell never written a space.
#include "platform/services/screen_text.h"

#include <gtest/gtest.h>

#include "platform/keyboard/utf8_text.h"
#include "tests/support/program_run.h"

namespace {

using testing_support::ProgramRun;

std::vector<std::u32string> lines_of(const std::string& text) {
    std::vector<std::u32string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(platform::keyboard::utf8_decoded(text.substr(from, end - from)));
    EXPECT_EQ(from, text.size()) << "the last line ends too";
    return lines;
}

std::size_t written_characters(const std::vector<std::u32string>& lines) {
    std::size_t count = 0;
    for (const auto& line : lines) count += 80 - std::count(line.begin(), line.end(), U' ');
    return count;
}

// The first growth step writes code 33 at row 43, column 43; the opening disc under the rest
// is a drawing and leaves no mark.
TEST(ScreenText, TheCellsAfterTheFirstGrowthStepAreOneCharacterAmongSpaces) {
    ProgramRun run;
    std::string text;
    run.once_when([] { return platform::program_passes() >= 1; },
                  [&text] { text = platform::screen_text(platform::machine()); });
    run.end_after_pass(2);
    run.run();
    const auto lines = lines_of(text);
    ASSERT_EQ(lines.size(), 60u);
    for (const auto& line : lines) ASSERT_EQ(line.size(), 80u);
    EXPECT_EQ(lines[42][42], U'!');
    EXPECT_EQ(written_characters(lines), 1u);
}

// Typed in editor mode from the cursor at row 30, column 40, Czech letters among them (their
// code page 852 codes), the text reads as typed; the blinking bar is no character.
TEST(ScreenText, WhatEditorModeWroteReadsAsTyped) {
    ProgramRun run;
    run.key_after_pass(5, platform::character_key(platform::code::enter));
    const std::string typed = "\xA7lu\x9Cou\x9Fk\xEC k\x85\xE5";  // žluťoučký kůň
    std::string before;
    run.once_when(
        [] { return platform::machine().program->activity() == platform::Activity::editor; },
        [&typed, &before] {
            before = platform::screen_text(platform::machine());
            for (const char c : typed) platform::machine().keys.push(std::string(1, c));
        });
    std::string text;
    run.once_when([] { return platform::machine().now_us > 2 * platform::microseconds_per_second; },
                  [&text] { text = platform::screen_text(platform::machine()); });
    run.run(3 * platform::microseconds_per_second);
    const auto lines = lines_of(text);
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[29].substr(39, 13), U"žluťoučký kůň");
    EXPECT_EQ(written_characters(lines), written_characters(lines_of(before)) + 12);
}

}  // namespace
