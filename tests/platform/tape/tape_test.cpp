// Tapes as text, both ways, what a tape that cannot be read is refused for, and the run kept
// as it goes.
#include "platform/tape/tape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/tape/run_tape.h"
#include "platform/tape/script.h"
#include "platform/tape/script_words.h"
#include "platform/version.h"

namespace {

using namespace platform::tape;
using platform::extended_key;
using platform::KeyString;

// The last field is the time held, which a key does not have, so it is 0.
TapeEvent key_at(platform::Microseconds at_us, const KeyString& key) {
    return {at_us, EventKind::key, TapeKey(key), 0};
}

TapeEvent hold_at(platform::Microseconds at_us, platform::Microseconds held_us) {
    return {at_us, EventKind::hold, {}, held_us};
}

// Gives the events as text, so that a mismatch prints readable lines. A key appears as its raw
// characters, Enter as \r. The clock and the end are not included, so tests check those
// separately.
std::vector<std::string> lines_of(const Tape& tape) {
    std::vector<std::string> lines;
    for (const TapeEvent& event : tape.events)
        lines.push_back(std::to_string(event.at_us) +
                        (event.kind == EventKind::key ? " key " + event.key.string()
                                                      : " hold " + std::to_string(event.held_us)));
    return lines;
}

TEST(ScriptWords, SecondsAreReadAsDecimalsToTheMicrosecond) {
    // Digits past the sixth are rounded to the nearest microsecond: 0.0000004 is 0.4 us and gives
    // 0, 0.0000005 gives 1, and 2.9999996 carries over to 3 whole seconds. The largest time taken
    // is 1000000000 seconds; 1000000000.1 is already refused.
    const std::pair<const char*, platform::Microseconds> read[] = {
        {"0", 0},
        {"12", 12'000'000},
        {"0.0004", 400},
        {".5", 500'000},
        {"3.", 3'000'000},
        {"1.200401", 1'200'401},
        {"0.0000004", 0},
        {"0.0000005", 1},
        {"2.9999996", 3'000'000},
        {"1000000000", 1'000'000'000'000'000},
    };
    for (const auto& [text, us] : read) EXPECT_EQ(seconds_of(text), us) << text;
    for (const char* bad : {"", ".", "-1", "1e3", "1.2.3", " 1", "1000000000.1", "99999999999"})
        EXPECT_FALSE(seconds_of(bad)) << bad;
    // Writing and reading again must lose nothing. The last value is one microsecond short of a
    // day, which is 86'400'000'000 us.
    for (const platform::Microseconds us :
         {0LL, 1LL, 400LL, 1'250'000LL, 3'000'001LL, 86'399'999'999LL})
        EXPECT_EQ(seconds_of(seconds_text(us)), us);
    EXPECT_EQ(clock_text(*clock_of("23:59:59.95")), "23:59:59.95");
}

TEST(Tape, IsWrittenInTheScriptLanguageAndReadsBackAsItWas) {
    Tape tape;
    // In hundredths of a second: 9 * 60 + 5 is 545 minutes, 545 * 60 + 7 is 32'707 seconds, and
    // with the 3 hundredths 3'270'703.
    tape.clock_cs = ((9 * 60 + 5) * 60 + 7) * 100 + 3;
    // Two pairs share a moment and must keep their order. The keys cover each way of writing one:
    // the character itself, a name (Space, F1) and code:N, where \x9f is 159. The zero byte needs
    // std::string(1, '\0'), since a "\0" literal would convert to an empty string.
    tape.events = {key_at(400, "+"),
                   key_at(400, " "),
                   key_at(1'000'000, extended_key(59)),
                   hold_at(1'200'401, 2'500'000),
                   key_at(1'250'000, "\x9f"),
                   key_at(1'250'000, std::string(1, '\0'))};
    tape.end_us = 3'000'001;
    const std::string text = tape_text(tape);
    EXPECT_EQ(text, std::string("tape 1\n# A run of TRELUNAX ") + platform::program_version +
                        ": `trelunax-headless FILE` replays it, `trelunax --replay FILE` in the "
                        "window.\nclock 09:05:07.03\nat 0.0004 key +\nat 0.0004 key Space\n"
                        "at 1 key F1\nat 1.200401 hold 2.5\nat 1.25 key code:159\n"
                        "at 1.25 key code:0\nstop 3.000001\n");
    EXPECT_EQ(tape_text_read_back(tape), text);
    const Tape read = read_tape(text);
    EXPECT_EQ(read.clock_cs, tape.clock_cs);
    EXPECT_EQ(lines_of(read), lines_of(tape));
    EXPECT_EQ(read.end_us, tape.end_us);
    // Comments, blank lines and a missing clock (noon) are the script's own.
    const Tape plain = read_tape("# kept by hand\ntape 1\n\nat 2 key Enter\r\nstop 2\n");
    EXPECT_EQ(plain.clock_cs, platform::noon_cs);
    // This \r is the Enter key's character. The one before the tape's line break was taken as
    // blank space and did not become part of the key's name.
    EXPECT_EQ(lines_of(plain), std::vector<std::string>{"2000000 key \r"});
}

// A tape that would not replay its run is never given out: its text does not read back as it.
TEST(Tape, OneWhoseTextDoesNotReadBackAsItIsNotGiven) {
    // Each of the three tapes breaks one rule: a key at 2 s followed by one at 1 s, a clock 5
    // hundredths beyond a day's length, and an end at 1 s before the key at 2 s.
    Tape out_of_order;
    out_of_order.events = {key_at(2'000'000, "a"), key_at(1'000'000, "b")};
    out_of_order.end_us = 3'000'000;
    Tape clock_past_midnight;
    clock_past_midnight.clock_cs = platform::centiseconds_per_day + 5;
    Tape ended_before_its_key;
    ended_before_its_key.events = {key_at(2'000'000, "a")};
    ended_before_its_key.end_us = 1'000'000;
    for (const Tape& tape : {out_of_order, clock_past_midnight, ended_before_its_key})
        EXPECT_EQ(tape_text_read_back(tape), std::nullopt) << tape_text(tape);
}

TEST(Tape, OneThatCannotBeReadIsRefusedWithItsLineNumber) {
    struct Case {
        std::string text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"clock 12:00:00.00\nstop 1\n", 1, "not a tape"},
        {"# a comment\n\nclock 12:00:00.00\ntape 1\nstop 1\n", 3, "not a tape"},
        {"", 1, "not a tape"},
        {"tape 2\nstop 1\n", 1, "of version 2, from a later TRELUNAX"},
        {"tape 99999999999999999999\nstop 1\n", 1,
         "of version 99999999999999999999, from a later TRELUNAX"},
        {"tape x\nstop 1\n", 1, "whole number"},
        {"tape 0\nstop 1\n", 1, "whole number"},
        // What a tape holds never reaches a terminal as it is: a control byte, DEL, a C1
        // control and a byte of no character are shown escaped, a Czech letter as it is.
        {"tape 1\n\x1b]0;pwned\x07\nstop 1\n", 2, "unknown command '\\x1b]0;pwned\\x07'"},
        {"tape 1\nat 1 key x" + std::string(1, '\0') + "y\nstop 1\n", 2,
         "unknown key name 'x\\x00y'"},
        {"tape 1\nat 1 key \x7f\xc2\x9b[2J\xff\xc5\x99\nstop 1\n", 2,
         "unknown key name '\\x7f\\xc2\\x9b[2J\\xff\xc5\x99'"},
        {"tape 1\ntape 1\nstop 1\n", 2, "the 'tape' line comes first"},
        {"tape 1\nat 1 key Escape\nstop 1\n", 2, "unknown key name 'Escape'"},
        {"tape 1\nat 1 key code:256\nstop 1\n", 2, "unknown key name"},
        {"tape 1\nat 1 jump a\nstop 1\n", 2, "unknown action 'jump'"},
        {"tape 1\nat 2 key a\nat 1.5 key b\nstop 3\n", 3, "time goes back, from 2 to 1.5"},
        {"tape 1\nat 2 hold 1\nstop 1\n", 3, "time goes back"},
        {"tape 1\nat 1 hold soon\nstop 1\n", 2, "number of seconds"},
        {"tape 1\nat x key a\nstop 1\n", 2, "number of seconds"},
        {"tape 1\npass 3 key a\nstop 1\n", 2, "not after growth steps"},
        {"tape 1\nstop 1\nat 2 key a\n", 3, "after the tape's stop at 1"},
        {"tape 1\nstop 1\nstop 2\n", 3, "one 'stop' line"},
        {"tape 1\n# " + std::string(70'000, 'x') + "\nstop 1\n", 2, "longer than 65536 bytes"},
        {"tape 1\n" + std::string(largest_script_bytes, '\n'), 0, "too large"},
    };
    for (const Case& c : cases) {
        try {
            read_tape(c.text);
            ADD_FAILURE() << "read: " << c.text.substr(0, 60);
        } catch (const ScriptError& error) {
            const std::string what = error.what();
            // The text is cut to 60 characters because some cases are tens of thousands of bytes
            // long.
            EXPECT_EQ(error.line(), c.line) << c.text.substr(0, 60);
            EXPECT_NE(what.find(c.says), std::string::npos) << c.text.substr(0, 60) << ": " << what;
            // No control byte, not even a line break, may be in the message. The cast matters
            // where char is signed: the bytes of the Czech letter would be negative there and
            // counted as below 0x20. DEL and the C1 control lie above that bound, so the expected
            // text of their case checks them.
            EXPECT_EQ(std::count_if(what.begin(), what.end(),
                                    [](char b) { return static_cast<unsigned char>(b) < 0x20; }),
                      0)
                << what;
        }
    }
}

// Whatever trelunax-headless runs of a tape, a live host plays too: the lines only the
// headless runner acts on are passed over, and a tape cut short, as a run ended before it
// saved leaves it, stops a microsecond after its latest moment, a torn last line passed over.
TEST(Tape, WhatTheHeadlessRunnerRunsAHostThatPlaysTapesPlaysAlike) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        platform::Microseconds end_us;
    };
    // With no finished stop line the end is the latest moment plus 1 us: a hold at 1.5 gives
    // 1'500'001, its own 0.25 s not added, and a tape with no events gives 1. A "stop 2" without
    // its line break counts as torn, so that tape ends at 1'000'001. The shot at 3 moves the end
    // although it is no event. At the largest time, 1000000000 s, nothing is added. After a stop a
    // record line is passed over, where a key would be refused.
    const Case cases[] = {
        {"tape 1\n# " + std::string(250, 'x') + "\nat 1 key a\nstop 2\n",
         {"1000000 key a"},
         2'000'000},
        {"tape 1\nat 1 key a\nclock 09:00:00.00\nstop 2\n", {"1000000 key a"}, 2'000'000},
        {"tape 1\nat\v1 key\fa \r\nstop\t2\n", {"1000000 key a"}, 2'000'000},
        {"tape 1\nat 1 key a\nat 1.5 hold 0.25\n",
         {"1000000 key a", "1500000 hold 250000"},
         1'500'001},
        {"tape 1\nat 1 key a\nat 2 key Ent", {"1000000 key a"}, 1'000'001},
        {"tape 1\nat 1 key a\nat 2.", {"1000000 key a"}, 1'000'001},
        {"tape 1\nat 1 key a\nstop 2", {"1000000 key a"}, 1'000'001},
        {"tape 1\n", {}, 1},
        {"tape 1\nat 1000000000 key a\n", {"1000000000000000 key a"}, 1'000'000'000'000'000},
        {"tape 1\nat 0.5 shot a.png\npass 3 dump d.json\nat 1 key a\nat 1 record r.gif\n"
         "stop 2\nat 3 record stop\n",
         {"1000000 key a"},
         2'000'000},
        {"tape 1\nat 1 key a\nat 3 shot late.png\n", {"1000000 key a"}, 3'000'001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const Tape tape = read_tape(c.text);
        EXPECT_EQ(lines_of(tape), c.lines);
        EXPECT_EQ(tape.end_us, c.end_us);
        // The same text is read as a script too, and must give the same events and the same end as
        // read_tape.
        const Script script = read_script(c.text);
        EXPECT_TRUE(script.is_tape);
        EXPECT_EQ(script.stop_us, c.end_us);
        EXPECT_EQ(lines_of(tape_of(script)), c.lines);
    }
    // The clock line counts even after an event; an hour is 360'000 hundredths of a second.
    EXPECT_EQ(read_tape("tape 1\nat 1 key a\nclock 09:00:00.00\n").clock_cs, 9 * 360'000);
}

TEST(RunTape, KeepsWhatCameInOrderOfTimeFromWhenTheProgramSeesIt) {
    // The argument is the clock at the start, in hundredths of a second, and comes back as
    // clock_cs. Key b and the first hold share the moment 800 and stay in the order they were
    // added.
    RunTape run(1234);
    run.key("a", 400);
    run.key("b", 800);
    run.hold(5'000'000, 800);
    // Keys and holds that came while the host passed a key wait are the next read's.
    const std::size_t mark = run.mark();
    run.key("c", 1200);
    run.hold(1'000, 1200);
    // Only what was added since the mark moves: c and the second hold go from 1200 to 9200, while
    // the three events before it keep their times.
    run.came_at(mark, 9200);
    const Tape tape = run.until(10'000);
    EXPECT_EQ(tape.clock_cs, 1234);
    EXPECT_EQ(lines_of(tape),
              (std::vector<std::string>{"400 key a", "800 key b", "800 hold 5000000", "9200 key c",
                                        "9200 hold 1000"}));
    // The end is one microsecond past the moment given to until.
    EXPECT_EQ(tape.end_us, 10'001);
    EXPECT_TRUE(run.whole());
}

TEST(RunTape, ARunTooLongToKeepSaysSo) {
    RunTape run(0);
    // Exactly as many events as a tape keeps, all at one moment, which is allowed since times may
    // repeat.
    for (std::size_t i = 0; i < most_kept_events; ++i) run.key("k", 400);
    EXPECT_TRUE(run.whole());
    run.key("k", 800);
    EXPECT_FALSE(run.whole());
    // The key past the limit is dropped and the earlier ones stay. The tape itself looks like any
    // other, so whole() has to be asked before it is taken for the full run.
    EXPECT_EQ(run.until(800).events.size(), most_kept_events);
}

}  // namespace
