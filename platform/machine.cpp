#include "platform/machine.h"

#include <algorithm>
#include <memory>

namespace platform {
namespace {

std::unique_ptr<Machine>& instance() {
    static std::unique_ptr<Machine> machine = std::make_unique<Machine>();
    return machine;
}

}  // namespace

Machine* detail::current_machine = instance().get();

void start_machine(const RunConfig& config) {
    instance()->files.close_all();
    instance() = std::make_unique<Machine>();
    detail::current_machine = instance().get();
    instance()->host = &config.host;
    Host& host = config.host;
    instance()->files.listen_for_failures(
        [&host](const FileFailure& failure) { host.file_failed(failure); });
    instance()->start_time_of_day_cs = config.time_of_day_cs;
    instance()->working_folder = config.working_folder;
    Machine& m = *instance();
    if (config.replay) {
        m.start_time_of_day_cs = config.replay->clock_cs;
        m.player.emplace(*config.replay);
        m.input_due_us = m.player->next_us();
    }
    if (config.keep_tape == KeepTape::yes) {
        m.tape.emplace(m.start_time_of_day_cs);
        m.keys.watch([&m](const KeyString& key) { m.tape->key(key, m.now_us); });
    }
}

namespace {

void update_input_due(Machine& m) {
    m.input_due_us = m.player ? m.player->next_us() : std::numeric_limits<Microseconds>::max();
}

}  // namespace

// The time of day went on through the hold, and so did a tone sounding. Only the time of day
// reads the time held, which a whole day more or less leaves as it was: kept within a day, so
// that no number of the longest holds a tape may have adds up past what it can count.
void hold_machine(Microseconds held_us) {
    Machine& m = machine();
    if (m.tape) m.tape->hold(held_us, m.now_us);
    m.held_us = (m.held_us + held_us % microseconds_per_day) % microseconds_per_day;
    m.tone_end_us = std::max(m.now_us, m.tone_end_us - held_us);
}

void take_due_input() {
    Machine& m = machine();
    if (m.player) {
        m.player->play_due(
            m.now_us, [&m](const KeyString& key) { m.keys.push(key); },
            [&m](Microseconds held_us) {
                hold_machine(held_us);
                if (m.host) m.host->tape_held(held_us);
            });
        if (m.player->ended(m.now_us)) m.player.reset();
    }
    update_input_due(m);
}

void play_tape(const tape::Tape& tape) {
    Machine& m = machine();
    m.player.emplace(tape);
    take_due_input();
}

void stop_tape() {
    Machine& m = machine();
    m.player.reset();
    update_input_due(m);
}

// Only the address is kept, so the view must outlive its use.
void show_program(const ProgramView& view) {
    machine().program = &view;
}

VgaAdapter& video_adapter() {
    return machine().adapter;
}

}  // namespace platform
