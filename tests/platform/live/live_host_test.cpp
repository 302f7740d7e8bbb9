// The live host core as the window and the page each set it up, on a simulated wall clock
// that moves only while the host waits, against the headless runner: the same session gives
// the same pictures, growth and clock, with the time Pause held counted as on the PC.
#include "platform/live/live_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/image/frame_pixels.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/tape/script.h"
#include "platform/tape/tape.h"
#include "tests/support/font_fixture.h"

namespace platform {
namespace {

using testing_support::TempFolder;

constexpr std::int32_t start_clock_cs = noon_cs;
constexpr Microseconds cs_us = 10'000;
constexpr std::int32_t stopped = 124;

Microseconds seconds(double s) {
    return static_cast<Microseconds>(s * static_cast<double>(microseconds_per_second));
}

// What the program shows and would read at a moment of machine time.
struct Look {
    Microseconds machine_us;
    std::int64_t passes;
    std::int32_t clock_cs;  // the time of day its clock service reads
    std::vector<std::uint8_t> picture_rgb;
    bool operator==(const Look&) const = default;
};

Look look_now() {
    const Machine& m = machine();
    const auto clock_cs = static_cast<std::int32_t>(
        (m.start_time_of_day_cs + (m.now_us + m.held_us) / cs_us) % centiseconds_per_day);
    return {m.now_us, program_passes(), clock_cs, frame_rgb(m.adapter)};
}

struct ToneAt {
    Microseconds machine_us;
    int frequency_hz;
    bool operator==(const ToneAt&) const = default;
};

struct Outcome {
    std::vector<Look> looks;
    std::vector<ToneAt> tones;
};

// Things done at the first service call at or after a moment of machine time, as the
// headless runner's `at` triggers are.
struct Moment {
    Microseconds at_us;
    std::function<void()> act;
    bool done = false;
    int calls_later = 0;  // done so many service calls after that one
};

void act_on_due(std::vector<Moment>& moments) {
    for (Moment& moment : moments) {
        if (moment.done || machine().now_us < moment.at_us) continue;
        if (moment.calls_later > 0) {
            --moment.calls_later;
            continue;
        }
        moment.done = true;
        moment.act();
    }
}

// How each live host sets the core up.
struct LiveSetup {
    const char* name;
    Microseconds refresh_us;
    // A wait with no end looks again after this long (the page); none: it sleeps until an
    // event (the window).
    std::optional<Microseconds> idle_look_us;
};
const LiveSetup window_core{"window", 13'333, std::nullopt};  // a 75 Hz display
const LiveSetup page_core{"page", live::usual_refresh_us, 1'000'000};

// The core on a wall clock that moves only while it waits: the machine always runs ahead
// and the host sleeps between refreshes, as on a fast computer. The user holds Pause for
// held_us of wall time, then types x, which ends the hold and is swallowed.
class SimulatedLiveHost : public live::LiveHost {
  public:
    SimulatedLiveHost(const LiveSetup& setup, Microseconds held_us)
        : LiveHost(setup.refresh_us), setup_(setup), held_us_(held_us) {}

    void press_pause() { take_key(keyboard::key_press(keyboard::PcKey::pause)); }
    void press(keyboard::PcKey key) {
        take_key(keyboard::key_press(key));
        take_key(keyboard::key_release(key));
        keys_taken();
    }
    using LiveHost::paste;
    using LiveHost::pasting;
    void paste_ended(std::size_t typed, std::size_t left) override {
        paste_ends.emplace_back(typed, left);
    }
    std::vector<std::pair<std::size_t, std::size_t>> paste_ends;

    // A key read is a service call: the reads passed in one go never pass a moment.
    std::int64_t pass_empty_reads(std::int64_t most) override {
        const Microseconds now_us = machine().now_us;
        std::optional<Microseconds> next_us;
        for (const Moment& moment : moments)
            if (!moment.done) next_us = std::min(next_us.value_or(moment.at_us), moment.at_us);
        if (next_us) {
            const std::int64_t before =
                std::max<Microseconds>(0, (*next_us - now_us) / key_read_cost_us - 1);
            most = most == reads_without_end ? before : std::min(most, before);
        }
        if (most == 0) return 0;
        const std::int64_t reads = LiveHost::pass_empty_reads(most);
        passed_reads += reads;
        return reads;
    }
    void mode_set(VideoMode) override {}
    void sound(int frequency_hz, float) override {
        tones.push_back({machine().now_us, frequency_hz});
    }
    void fatal_report(std::string_view) override {}
    void end(int) override {}

    std::vector<Moment> moments;
    std::function<void()> on_each_call;
    std::function<void()> on_pause;  // as a Pause begins to hold
    std::vector<ToneAt> tones;
    std::int64_t passed_reads = 0;
    int presents = 0;
    std::vector<bool> paused_shown;

  private:
    Microseconds wall_us() const override { return wall_us_; }
    void wait_for_events(std::optional<Microseconds> wake_us) override {
        if (!wake_us && setup_.idle_look_us) wake_us = wall_us_ + *setup_.idle_look_us;
        if (paused()) {
            if (!hold_ends_us_) hold_ends_us_ = wall_us_ + held_us_;
            wake_us = std::min(wake_us.value_or(*hold_ends_us_), *hold_ends_us_);
        }
        if (!wake_us) throw std::logic_error("the host waits for an event that never comes");
        wall_us_ = std::max(wall_us_, *wake_us);
        if (hold_ends_us_ && wall_us_ >= *hold_ends_us_) {
            hold_ends_us_.reset();
            take_key(keyboard::key_press(keyboard::PcKey::x, 0, U'x'));
            take_key(keyboard::text_typed(U"x"));
            take_key(keyboard::key_release(keyboard::PcKey::x));
        }
        keys_taken();
    }
    bool needs_present() const override { return machine().adapter.memory().any_dirty(); }
    void present() override {
        machine().adapter.memory().clear_dirty();
        ++presents;
    }
    void before_pace() override {
        act_on_due(moments);
        if (on_each_call) on_each_call();
    }
    void show_paused(bool paused) override {
        paused_shown.push_back(paused);
        if (paused && on_pause) on_pause();
    }

    const LiveSetup& setup_;
    Microseconds held_us_;
    Microseconds wall_us_ = 0;
    std::optional<Microseconds> hold_ends_us_;
};

// The session as a user at a live host makes it: keys at moments of machine time, Pause
// pressed at pause_at_us and held for held_us, looks taken at moments, the run stopped.
struct Session {
    std::vector<std::pair<Microseconds, KeyString>> keys;
    Microseconds pause_at_us;
    Microseconds held_us;
    std::vector<Microseconds> looks_at_us;
    Microseconds stop_us;
};

void write_font(const TempFolder& folder) {
    folder.write_file("fonty/kamenic8.fon", testing_support::patterned_font());
}

Outcome through_live_core(const LiveSetup& setup, const Session& session,
                          SimulatedLiveHost** kept = nullptr) {
    static std::optional<SimulatedLiveHost> host;
    host.emplace(setup, session.held_us);
    if (kept) *kept = &*host;
    Outcome outcome;
    for (const auto& [at_us, key] : session.keys)
        host->moments.push_back({at_us, [key] { machine().keys.push(key); }});
    host->moments.push_back({session.pause_at_us, [] { host->press_pause(); }});
    for (const Microseconds at_us : session.looks_at_us)
        host->moments.push_back({at_us, [&outcome] { outcome.looks.push_back(look_now()); }});
    host->moments.push_back({session.stop_us, [] { throw ProgramEnd{stopped}; }});
    const TempFolder folder;
    write_font(folder);
    EXPECT_EQ(run_program({*host, start_clock_cs, folder.path()}), stopped) << setup.name;
    outcome.tones = host->tones;
    return outcome;
}

// The headless runner sees the host only through its service calls; this takes the looks
// and the tones on its way.
class Watched : public Host {
  public:
    Watched(Host& inner, std::vector<Moment>& moments, Outcome& outcome)
        : inner_(inner), moments_(moments), outcome_(outcome) {}
    void service_call() override {
        inner_.service_call();
        act_on_due(moments_);
    }
    void mode_set(VideoMode mode) override { inner_.mode_set(mode); }
    void tone(int frequency_hz, float ticks) override {
        outcome_.tones.push_back({machine().now_us, frequency_hz});
        inner_.tone(frequency_hz, ticks);
    }
    void fatal_report(std::string_view message) override { inner_.fatal_report(message); }
    void end(int status) override { inner_.end(status); }

  private:
    Host& inner_;
    std::vector<Moment>& moments_;
    Outcome& outcome_;
};

// The same keys and looks through the headless runner, whose clock starts as much later as
// Pause held the live hosts' (the program reads no clock while it grows, where the Pause
// falls, so the time held is all that differs).
Outcome through_headless_runner(const Session& session) {
    headless::Script script;
    script.clock_cs = static_cast<std::int32_t>(start_clock_cs + session.held_us / cs_us);
    script.stop_us = session.stop_us;
    for (const auto& [at_us, key] : session.keys)
        script.triggers.push_back(
            {headless::TriggerKind::at_time, at_us, 0, {headless::ActionKind::key, key, {}}});
    std::ostringstream events;
    headless::HeadlessHost runner(script, events);
    Outcome outcome;
    std::vector<Moment> moments;
    for (const Microseconds at_us : session.looks_at_us)
        moments.push_back({at_us, [&outcome] { outcome.looks.push_back(look_now()); }});
    Watched watched(runner, moments, outcome);
    const TempFolder folder;
    write_font(folder);
    EXPECT_EQ(run_program({watched, script.clock_cs, folder.path()}), headless::stopped_status);
    return outcome;
}

// Pause while the pattern grows, held for 0.37 s, then editor mode, whose bar blinks by the
// clock: a host that let the time held go uncounted would read a clock 0.37 s behind.
TEST(LiveHostCore, APauseSessionGoesAlikeThroughTheWindowThePageAndTheHeadlessRunner) {
    const Session session{{{seconds(0.5), character_key(code::enter)}},
                          seconds(0.2),
                          seconds(0.37),
                          {seconds(0.3), seconds(0.8), seconds(1.25)},
                          seconds(1.3)};
    const Outcome native = through_headless_runner(session);
    ASSERT_EQ(native.looks.size(), 3u);
    for (const LiveSetup* setup : {&window_core, &page_core}) {
        SimulatedLiveHost* host = nullptr;
        const Outcome live = through_live_core(*setup, session, &host);
        ASSERT_EQ(live.looks.size(), native.looks.size()) << setup->name;
        for (std::size_t i = 0; i < live.looks.size(); ++i) {
            EXPECT_EQ(live.looks[i].machine_us, native.looks[i].machine_us) << setup->name;
            EXPECT_EQ(live.looks[i].passes, native.looks[i].passes) << setup->name;
            EXPECT_EQ(live.looks[i].clock_cs, native.looks[i].clock_cs) << setup->name;
            EXPECT_TRUE(live.looks[i].picture_rgb == native.looks[i].picture_rgb)
                << setup->name << ": the picture at look " << i;
        }
        EXPECT_EQ(host->paused_shown, (std::vector<bool>{true, false})) << setup->name;
        // The blinking bar's waits were slept through, not read by read, and the picture
        // was shown as it changed.
        EXPECT_GT(host->passed_reads, 1000) << setup->name;
        EXPECT_GT(host->presents, 10) << setup->name;
    }
}

// In editor mode the bar blinks in phases of a tenth of a second by the clock. After a Pause
// longer than that, the phase in progress is over at once: the bar changes at the first key
// read after the hold, where a host that let the time held go uncounted would let the phase
// run on.
TEST(LiveHostCore, APauseInEditorModeEndsTheBlinkPhaseInProgress) {
    const Microseconds pause_at_us = seconds(0.68);
    const Session session{{{seconds(0.3), character_key(code::enter)}},
                          pause_at_us,
                          seconds(0.3),
                          {pause_at_us - 1, pause_at_us + 2 * key_read_cost_us},
                          seconds(0.8)};
    const Outcome native =
        through_headless_runner({session.keys, 0, 0, session.looks_at_us, session.stop_us});
    ASSERT_EQ(native.looks.size(), 2u);
    ASSERT_TRUE(native.looks[0].picture_rgb == native.looks[1].picture_rgb)
        << "without a Pause the phase runs on there";
    std::vector<Look> cores;
    for (const LiveSetup* setup : {&window_core, &page_core}) {
        const Outcome live = through_live_core(*setup, session);
        ASSERT_EQ(live.looks.size(), 2u) << setup->name;
        EXPECT_FALSE(live.looks[0].picture_rgb == live.looks[1].picture_rgb)
            << setup->name << ": the bar changed right after the hold";
        cores.push_back(live.looks[1]);
    }
    EXPECT_EQ(cores[0], cores[1]) << "the window's core and the page's";
}

// The limit tone sounds for a clock tick; Pause held over its end, the next one asked for
// sounds at once rather than waiting out the first in machine time.
TEST(LiveHostCore, ATonePlayedOutDuringAPauseIsNotWaitedForAfterIt) {
    const Session session{
        {{seconds(0.1), "+"}, {seconds(0.12), "+"}}, seconds(0.11), seconds(0.2), {}, seconds(0.3)};
    const Outcome native = through_headless_runner(session);
    ASSERT_EQ(native.tones.size(), 2u);
    const Microseconds tone_us = native.tones[1].machine_us - native.tones[0].machine_us;
    ASSERT_GT(tone_us, seconds(0.05)) << "without a Pause the second waits out the first";
    const Outcome window = through_live_core(window_core, session);
    const Outcome page = through_live_core(page_core, session);
    ASSERT_EQ(window.tones.size(), 2u);
    EXPECT_EQ(window.tones[0], native.tones[0]);
    EXPECT_LT(window.tones[1].machine_us, window.tones[0].machine_us + seconds(0.03));
    EXPECT_EQ(page.tones, window.tones);
}

// Pauses at full speed, each pressed at another call of a growth step (the first of its
// machine time, or up to four calls after it), through the window's core and the page's: the
// picture each held is the one the headless runner's replay of the run's tape shows at the
// hold line's time, and the one the core's own replay of the tape holds.
TEST(LiveHostCore, APauseReplayedHoldsThePictureTheUserSaw) {
    constexpr std::size_t pauses = 10;
    for (const LiveSetup* setup : {&window_core, &page_core}) {
        SCOPED_TRACE(setup->name);
        SimulatedLiveHost live(*setup, seconds(0.05));
        std::vector<Microseconds> pressed_us;
        std::vector<Look> held;
        live.on_pause = [&held] { held.push_back(look_now()); };
        for (std::size_t i = 0; i < pauses; ++i)
            live.moments.push_back({seconds(0.1) + static_cast<Microseconds>(i) * seconds(0.0937),
                                    [&] {
                                        pressed_us.push_back(machine().now_us);
                                        live.press_pause();
                                    },
                                    false, static_cast<int>(i % 5)});
        live.moments.push_back({seconds(1.1), [] { throw ProgramEnd{stopped}; }});
        const TempFolder folder;
        write_font(folder);
        ASSERT_EQ(run_program({live, start_clock_cs, folder.path(), KeepTape::yes}), stopped);
        const tape::Tape tape = machine().tape->until(machine().now_us);
        std::vector<Microseconds> hold_us;
        for (const tape::TapeEvent& event : tape.events)
            if (event.kind == tape::EventKind::hold) hold_us.push_back(event.at_us);
        ASSERT_EQ(held.size(), pauses);
        ASSERT_EQ(hold_us.size(), pauses);
        // Some came in later in a growth step's calls, and held at the next step's first.
        std::size_t later_in_a_step = 0;
        for (std::size_t i = 0; i < pauses; ++i) later_in_a_step += pressed_us[i] != hold_us[i];
        EXPECT_GT(later_in_a_step, 0u);
        EXPECT_LT(later_in_a_step, pauses);

        const auto looks_at_holds = [&](Host& host, const tape::Tape* replay) {
            Outcome outcome;
            std::vector<Moment> moments;
            for (const Microseconds at_us : hold_us)
                moments.push_back({at_us, [&outcome] { outcome.looks.push_back(look_now()); }});
            moments.push_back({tape.end_us, [] { throw ProgramEnd{stopped}; }});
            Watched watched(host, moments, outcome);
            run_program({watched, tape.clock_cs, folder.path(), KeepTape::no, replay});
            return outcome.looks;
        };
        std::ostringstream events;
        headless::HeadlessHost runner(tape::read_script(tape::tape_text(tape)), events);
        SimulatedLiveHost player(*setup, 0);
        for (const auto& replayed :
             {looks_at_holds(runner, nullptr), looks_at_holds(player, &tape)}) {
            ASSERT_EQ(replayed.size(), pauses);
            for (std::size_t i = 0; i < pauses; ++i) {
                EXPECT_EQ(replayed[i].machine_us, held[i].machine_us) << "Pause " << i;
                EXPECT_EQ(replayed[i].passes, held[i].passes) << "Pause " << i;
                EXPECT_TRUE(replayed[i].picture_rgb == held[i].picture_rgb)
                    << "the picture of Pause " << i;
            }
        }
    }
}

// A paste's text: lines of Czech and other letters, tabs, a character the code page lacks,
// CR LF and LF line ends, one line longer than a row; about 5000 characters in all.
std::u32string long_paste_text() {
    std::u32string text;
    for (int line = 0; text.size() < 5000; ++line) {
        text += U"Příliš žluťoučký kůň úpěl ďábelské ódy";
        if (line % 3 == 0) text += U"\t€ tab";
        if (line % 7 == 0) text += std::u32string(60, U'=');
        text += line % 2 ? U"\r\n" : U"\n";
    }
    return text;
}

// What typing the text gives, worked out cell by cell: from the cursor, each character at the
// cursor, which moves on past the row's end to the next row and past the last cell to the
// first; a line end to column 1 of the next row (the last row's next being the first).
std::vector<std::int16_t> typed_into(std::vector<std::int16_t> cells, GridPosition cursor,
                                     std::u32string_view text) {
    int row = cursor.row, column = cursor.column;
    const auto write = [&](char32_t c) {
        const auto code = keyboard::cp852_code(c);
        if (!code) return;
        cells[static_cast<std::size_t>(row * 82 + column)] = static_cast<std::int16_t>(*code - 32);
        if (++column > 80) {
            column = 1;
            row = row % 60 + 1;
        }
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char32_t c = text[at];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && at + 1 < text.size() && text[at + 1] == U'\n') ++at;
            row = row % 60 + 1;
            column = 1;
        } else if (c == U'\t') {
            do write(U' ');
            while ((column - 1) % 8 != 0);
        } else {
            write(c);
        }
    }
    return cells;
}

// A long paste into editor mode through the window's core and the page's: every key typed,
// none lost to the keyboard buffer, every cell as typing the text would leave it, and the
// character the code page lacks named once.
TEST(LiveHostCore, ALongPasteTypesEveryCellAsTypingItWouldAndLosesNoKey) {
    const std::u32string text = long_paste_text();
    for (const LiveSetup* setup : {&window_core, &page_core}) {
        SimulatedLiveHost host(*setup, 0);
        std::optional<live::PasteNews> news;
        ProgramSnapshot before;
        std::size_t dropped = 0;
        host.moments.push_back(
            {seconds(0.3), [] { machine().keys.push(character_key(code::enter)); }});
        host.moments.push_back({seconds(0.5), [&] {
                                    before = machine().program->snapshot();
                                    news = host.paste(text);
                                }});
        host.moments.push_back({seconds(0.5) + 1, [&] {
                                    machine().keys.watch([&dropped](const KeyString&) {
                                        dropped += machine().keys.size() == key_buffer_capacity;
                                    });
                                }});
        ProgramSnapshot after;
        host.moments.push_back({seconds(60), [] { throw ProgramEnd{stopped}; }});
        // Once the paste is done, and the last key read, the state is looked at.
        host.on_each_call = [&] {
            if (!news || host.pasting() || !machine().keys.empty()) return;
            after = machine().program->snapshot();
            throw ProgramEnd{stopped};
        };
        const TempFolder folder;
        write_font(folder);
        EXPECT_EQ(run_program({host, start_clock_cs, folder.path()}), stopped) << setup->name;
        ASSERT_TRUE(news) << setup->name;
        EXPECT_EQ(news->start, live::PasteStart::typing) << setup->name;
        EXPECT_EQ(news->left_out, U"€") << setup->name;
        ASSERT_EQ(host.paste_ends.size(), 1u) << setup->name;
        EXPECT_EQ(host.paste_ends[0].first, news->keys) << setup->name;
        EXPECT_EQ(host.paste_ends[0].second, 0u) << setup->name;
        EXPECT_EQ(dropped, 0u) << setup->name;
        EXPECT_EQ(after.activity, Activity::editor) << setup->name;
        EXPECT_TRUE(after.cells == typed_into(before.cells, before.cursor, text))
            << setup->name << ": the cells as typing the text gives them";
    }
}
// A key pressed during a paste ends it; the key itself goes on to the program (here Right,
// which moves the cursor), and nothing more of the paste is typed.
TEST(LiveHostCore, AKeyPressedDuringAPasteEndsIt) {
    SimulatedLiveHost host(window_core, 0);
    std::optional<live::PasteNews> news;
    ProgramSnapshot at_key, later;
    host.moments.push_back({seconds(0.3), [] { machine().keys.push(character_key(code::enter)); }});
    host.moments.push_back({seconds(0.5), [&] { news = host.paste(long_paste_text()); }});
    host.moments.push_back({seconds(0.6), [&] {
                                host.press(keyboard::PcKey::right);
                                at_key = machine().program->snapshot();
                            }});
    host.moments.push_back({seconds(1.2), [&] {
                                later = machine().program->snapshot();
                                throw ProgramEnd{stopped};
                            }});
    const TempFolder folder;
    write_font(folder);
    EXPECT_EQ(run_program({host, start_clock_cs, folder.path()}), stopped);
    ASSERT_TRUE(news);
    ASSERT_EQ(host.paste_ends.size(), 1u);
    const auto [typed, left] = host.paste_ends[0];
    EXPECT_GT(typed, 10u);
    EXPECT_GT(left, 1000u);
    EXPECT_EQ(typed + left, news->keys);
    EXPECT_TRUE(later.cells == at_key.cells) << "nothing typed after the key";
    EXPECT_NE(later.cursor.column, at_key.cursor.column) << "the key moved the cursor";
}

// Outside editor mode a paste types nothing and says where it goes.
TEST(LiveHostCore, APasteWhileThePatternGrowsTypesNothing) {
    SimulatedLiveHost host(page_core, 0);
    std::optional<live::PasteNews> news;
    host.moments.push_back({seconds(0.2), [&] {
                                news = host.paste(U"abc");
                                throw ProgramEnd{stopped};
                            }});
    const TempFolder folder;
    write_font(folder);
    EXPECT_EQ(run_program({host, start_clock_cs, folder.path()}), stopped);
    ASSERT_TRUE(news);
    EXPECT_EQ(news->start, live::PasteStart::not_in_editor);
    EXPECT_FALSE(host.pasting());
}

// A tape's hold shows as the Pause it was, for as long as it lasts.
TEST(LiveHostCore, ATapesHoldShowsAsAPause) {
    tape::Tape tape;
    tape.events.push_back({seconds(0.3), tape::EventKind::hold, {}, seconds(0.2)});
    tape.end_us = seconds(0.4);
    for (const LiveSetup* setup : {&window_core, &page_core}) {
        SimulatedLiveHost host(*setup, 0);
        host.moments.push_back({seconds(0.5), [] { throw ProgramEnd{stopped}; }});
        const TempFolder folder;
        write_font(folder);
        EXPECT_EQ(run_program({host, start_clock_cs, folder.path(), KeepTape::no, &tape}), stopped)
            << setup->name;
        EXPECT_EQ(host.paused_shown, (std::vector<bool>{true, false})) << setup->name;
    }
}

}  // namespace
}  // namespace platform
