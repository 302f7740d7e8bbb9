/*
 * Whole scripts go in as strings, and the clock, stop time and triggers that come back are
 * compared with the text. Refused scripts are told apart by the line number in the ScriptError
 * thrown, so blank and comment lines must count as lines. The last tests check the text that
 * seconds_text and json_string put into JSON. Times are held as whole microseconds and the clock
 * as whole hundredths of a second, which lets the tests compare exactly. The tests share no state.
 */
#include "platform/tape/script.h"

#include <gtest/gtest.h>

#include "platform/headless/json_output.h"

namespace {

using namespace platform::tape;
using platform::headless::json_string;
using platform::headless::seconds_text;

// A ScriptError passes through to the caller; the bad line cases rely on that.
Script parse(const std::string& text) {
    return read_script(text);
}

TEST(Script, ReadsEveryCommandAndKeepsTriggersInScriptOrder) {
    const Script script = parse(
        "# comment\n\nclock 23:59:59.95\nstop 2.5\nat 0.0004 key Esc\npass 3 shot out dir/a.png\n"
        "  at 1 dump d.json\n");
    // Hundredths since midnight: 86399 whole seconds give 8639900, and the 95 makes 8639995.
    EXPECT_EQ(script.clock_cs, ((23 * 60 + 59) * 60 + 59) * 100 + 95);
    EXPECT_EQ(script.stop_us, 2'500'000);
    ASSERT_EQ(script.triggers.size(), 3u);
    EXPECT_EQ(script.triggers[0].kind, TriggerKind::at_time);
    EXPECT_EQ(script.triggers[0].time_us, 400);
    // The name Esc is turned into the byte the key stands for, not kept as text.
    EXPECT_EQ(script.triggers[0].action.key, "\x1b");
    EXPECT_EQ(script.triggers[1].kind, TriggerKind::after_pass);
    EXPECT_EQ(script.triggers[1].pass, 3);
    EXPECT_EQ(script.triggers[1].action.kind, ActionKind::shot);
    // The file is the rest of the line, so a space inside the name stays in it.
    EXPECT_EQ(script.triggers[1].action.file, "out dir/a.png");
    EXPECT_EQ(script.triggers[2].action.kind, ActionKind::dump);
}

// A picture's scale, then its file as the rest of the line, as a shot's; the text's file alike.
TEST(Script, ReadsPicturesWithTheirScaleAndTextsWithTheirFile) {
    const Script script = parse(
        "at 1 picture 8 big picture.png\npass 2 picture 1 p.png\n"
        "at 1.5 text the screen.txt\n");
    ASSERT_EQ(script.triggers.size(), 3u);
    EXPECT_EQ(script.triggers[0].action.kind, ActionKind::picture);
    EXPECT_EQ(script.triggers[0].action.scale, 8);
    EXPECT_EQ(script.triggers[0].action.file, "big picture.png");
    // Scales 1 and 8 are the ends of the accepted range; 0 and 9 are among the bad lines below.
    EXPECT_EQ(script.triggers[1].action.scale, 1);
    EXPECT_EQ(script.triggers[2].action.kind, ActionKind::text);
    EXPECT_EQ(script.triggers[2].action.file, "the screen.txt");
}

TEST(Script, ReadsATapeWithShotsAddedAnywhereButItsKeysAndHoldsInOrder) {
    const Script script = parse(
        "tape 1\nclock 09:00:00.00\nat 1 key a\nat 1.000401 hold 2.5\nat 0.5 shot early.png\n"
        "pass 3 dump d.json\nat 2 key b\nstop 3\n");
    // Key, hold, shot, dump and key; the tape, clock and stop lines make no trigger. The shot at
    // 0.5 may follow the hold at 1.000401 because only keys and holds must go forward in time.
    ASSERT_EQ(script.triggers.size(), 5u);
    EXPECT_EQ(script.triggers[1].action.kind, ActionKind::hold);
    EXPECT_EQ(script.triggers[1].time_us, 1'000'401);
    EXPECT_EQ(script.triggers[1].action.held_us, 2'500'000);
    EXPECT_EQ(script.stop_us, 3'000'000);
}

TEST(Script, BadLinesNameTheirLineNumber) {
    // One byte over the limit and made of comment signs, so only its length can be the reason for
    // refusing it.
    const std::string too_long(longest_line_bytes + 1, '#');
    // Texts with a zero byte inside are given their length, since a plain literal would be cut at
    // that byte and the name would look fine.
    const std::pair<std::string, int> cases[] = {
        {"frobnicate\n", 1},
        {"\n\nclock 24:00:00.00\n", 3},
        {"clock 12:00:00\n", 1},
        {"stop -1\n", 1},
        {"stop\n", 1},
        {"at x key a\n", 1},
        {"at 1 key\n", 1},
        {"at 1 key Escape\n", 1},
        {"at 1 key code:256\n", 1},
        {"at 1 key ext:\n", 1},
        {"at 1 key a b\n", 1},
        {"at 1 jump a\n", 1},
        {"at 1 shot\n", 1},
        {"at 1 picture 2\n", 1},
        {"at 1 picture 0 a.png\n", 1},
        {"at 1 picture 9 a.png\n", 1},
        {"at 1 picture 1.5 a.png\n", 1},
        {"at 1 picture a.png\n", 1},
        {std::string("at 1 picture 2 a\0b.png\n", 23), 1},
        {"at 1 text\n", 1},
        {std::string("at 1 text a\0b.txt\n", 18), 1},
        {"pass 0 key a\n", 1},
        {"pass 1.5 key a\n", 1},
        {"# fine\nstop 1\npass\n", 3},
        {std::string("at 1 shot a\0b.png\n", 18), 1},
        {std::string("stop 1\nat 1 record a\0\n", 23), 2},
        {"stop 1\n" + too_long + "\nstop 2\n", 2},
        {"stop 1\n" + too_long, 2},
        {"at 1 hold\n", 1},
        {"at 1 hold soon\n", 1},
        {"tape 2\n", 1},
        {"at 1 key a\ntape 1\n", 2},
        {"tape 1\nat 2 key a\nat 1 hold 1\n", 3},
    };
    for (const auto& [text, line] : cases) {
        try {
            parse(text);
            // Reached only when the script was accepted; the loop still goes on to the next case.
            // The text is cut to 40 bytes to keep the overlong lines out of the output.
            ADD_FAILURE() << "accepted: " << text.substr(0, 40);
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line(), line) << text.substr(0, 40);
            EXPECT_STRNE(error.what(), "") << text.substr(0, 40);
        }
    }
}

// A line of the longest length is read whole, whatever ends it: a line end, a carriage return
// before it, or the end of the script.
TEST(Script, LinesUpToTheLongestAreReadWhateverEndsThem) {
    // Together with the 10 bytes of the command this name fills the line to exactly the limit.
    const std::string file(longest_line_bytes - std::string("at 1 shot ").size(), 'f');
    for (const std::string end : {"\n", "\r\n", ""}) {
        // A carriage return counts towards the length, so with that ending the name is one byte
        // shorter and the line still comes to the limit.
        const std::string line = "at 1 shot " + file.substr(0, file.size() - (end == "\r\n"));
        const Script script = parse("stop 2\n" + line + end);
        ASSERT_EQ(script.triggers.size(), 1u);
        EXPECT_EQ(script.triggers[0].action.file.size(), file.size() - (end == "\r\n"));
        EXPECT_EQ(script.stop_us, 2'000'000);
    }
}

TEST(JsonOutput, SecondsToTheMicrosecondWithoutTrailingZeros) {
    EXPECT_EQ(seconds_text(0), "0");
    // 400 microseconds are 0.000400; the two zeros at the end go, those after the point stay.
    EXPECT_EQ(seconds_text(400), "0.0004");
    EXPECT_EQ(seconds_text(1'250'000), "1.25");
    // Only zeros of the fraction are dropped, so 60 does not become 6.
    EXPECT_EQ(seconds_text(60'000'000), "60");
    EXPECT_EQ(seconds_text(3'000'001), "3.000001");
}

// Names go out as UTF-8, as a JSON reader takes them back; only quotes, backslashes and
// control characters are escaped, and bytes that are no UTF-8 become U+FFFD.
TEST(JsonOutput, StringsKeepTheirUtf8AndEscapeOnlyWhatJsonRequires) {
    // The literal with \xff is split because the b after it would be read as another hex digit. In
    // the overlong, surrogate and out of range cases every byte gets its own replacement, so three
    // bad bytes give three.
    const std::pair<std::string, std::string> cases[] = {
        {"a\"b\\c\n\x7f", "\"a\\\"b\\\\c\\u000a\x7f\""},
        {"/x/\u010das.png", "\"/x/\u010das.png\""},
        {"\U0001F600 \u20ac", "\"\U0001F600 \u20ac\""},
        {"a\xff"
         "b",
         "\"a\\ufffdb\""},
        {"\xc4", "\"\\ufffd\""},                                   // cut short
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                        // overlong "/"
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},             // a surrogate
        {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // past U+10FFFF
    };
    for (const auto& [text, json] : cases) EXPECT_EQ(json_string(text), json) << text;
}

}  // namespace
