// The packed form of a tape: a run packed and read back is the same run, every reader of
// tapes and scripts takes it, and one that cannot stand for a tape is refused with its line.
#include "platform/tape/packed_tape.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/tape/script.h"

namespace {

using namespace platform::tape;
using platform::KeyString;

// Keys on a grid of 400 us, by letter and by a place past the table's letters, a two-byte
// key, a hold, and two events at one moment.
Tape sample_tape() {
    Tape tape;
    tape.clock_cs = 15 * 360000 + 10 * 6000 + 1023;
    platform::Microseconds at_us = 400;
    for (int i = 0; i < 60; ++i) {
        tape.events.push_back({at_us, EventKind::key, TapeKey(KeyString(1, char(33 + i))), 0});
        at_us += 400 * (376 + i);
    }
    tape.events.push_back({at_us, EventKind::key, TapeKey(platform::extended_key(0x48)), 0});
    tape.events.push_back({at_us, EventKind::hold, {}, 1'500'000});
    tape.events.push_back({at_us + 800, EventKind::key, TapeKey(KeyString(1, '\r')), 0});
    tape.end_us = at_us + 2'000'000;
    return tape;
}

TEST(PackedTape, ReadsBackAsTheSameRunThroughEveryReader) {
    const Tape tape = sample_tape();
    const std::string packed = packed_tape_text(tape);
    EXPECT_EQ(read_tape(packed), tape);
    EXPECT_NE(packed.find("\nunit 400\n"), std::string::npos) << "the keys' grid";
    const Script script = read_script(packed);
    EXPECT_TRUE(script.is_tape);
    EXPECT_EQ(script.stop_us, tape.end_us);
    // A plain tape is no packed one.
    EXPECT_FALSE(unpacked_tape_text(tape_text(tape)));
}

TEST(PackedTape, WhatCannotStandForATapeIsRefusedWithItsLine) {
    const struct {
        const char* text;
        int line;
        const char* why;
    } refused[] = {
        {"tape 1 packed\nclock 12:00:00.00\nkeys Enter\ne 5!5#\nstop 1\n", 4, "the table has not"},
        {"tape 1 packed\nkeys Enter\ne 5:1;\nstop 1\n", 3, "the table has not"},
        {"tape 1 packed\nkeys nosuchkey\nstop 1\n", 2, "no key is named"},
        {"tape 1 packed\ne x5a\nstop 1\n", 2, "time since the last"},
        {"tape 1 packed\ne 5a7\nstop 1\n", 2, "time since the last"},
        {"tape 1 packed\ne 5~100\nstop 1\n", 2, "a hold's time"},
        {"tape 1 packed\ne 5a\n", 3, "ends with its stop"},
        {"tape 1 packed\nstop 1\ne 5a\n", 3, "nothing follows"},
        {"tape 1 packed\ne 999999999999999999a\nstop 1\n", 2, "whole number"},
        {"tape 1 packed\nunit 1000000000\ne 1000000001a\nstop 1\n", 3, "whole number"},
        {"tape 1 packed\nunit 0\nstop 1\n", 2, "unit"},
        {"tape 1 packed\ne 5 a\nstop 1\n", 2, "no line"},
        {"tape 2 packed\nstop 1\n", 1, "later TRELUNAX"},
    };
    for (const auto& [text, line, why] : refused) {
        try {
            read_tape(text);
            ADD_FAILURE() << text;
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line(), line) << text;
            EXPECT_NE(std::string(error.what()).find(why), std::string::npos) << error.what();
        }
    }
}

}  // namespace
