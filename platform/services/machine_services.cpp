// The services of the machine itself: keys, characters, random numbers, the clock and machine
// time, the tone, files and the end.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/machine.h"
#include "platform/program.h"
#include "platform/services.h"
#include "platform/services/service_call.h"

namespace platform {
namespace {

constexpr int highest_character_code = 255;
// How far read_keys_while looks ahead for the end of its wait: a minute of reads.
constexpr std::int64_t most_reads_looked_ahead = 60 * microseconds_per_second / key_read_cost_us;

}  // namespace

inline constexpr Microseconds microseconds_per_centisecond = 10'000;

namespace {

// What clock() reads at this machine time.
float clock_at(const Machine& m, Microseconds now_us) {
    const std::int64_t elapsed_cs = (now_us + m.held_us) / microseconds_per_centisecond;
    const auto cs =
        static_cast<std::int32_t>((m.start_time_of_day_cs + elapsed_cs) % centiseconds_per_day);
    return static_cast<float>(cs) / 100.0f;
}

// Lets the host take up to `most` reads that would return no key in one go. A key that came
// meanwhile is the read's after them, as a replay that makes every read meets it; a Pause
// that came holds at that read, the first call of its machine time.
void pass_empty_reads(std::int64_t most) {
    Machine& m = machine();
    if (m.host == nullptr || !m.keys.empty() || most == 0) return;
    // A tape being played acts at the first call at or after its moment, as the headless
    // runner's lines do: the reads passed end before it, so that the loop's own calls meet it.
    if (m.player) {
        const std::int64_t before_due =
            std::max<Microseconds>(0, m.input_due_us - m.now_us - 1) / key_read_cost_us;
        most = most == reads_without_end ? before_due : std::min(most, before_due);
        if (most == 0) return;
    }
    const std::size_t mark = m.tape ? m.tape->mark() : 0;
    const std::int64_t reads = m.host->pass_empty_reads(most);
    m.now_us += reads * key_read_cost_us;
    if (m.tape) m.tape->came_at(mark, m.now_us);
}

}  // namespace

// The DOS time of day: seconds since midnight in whole hundredths, back to 0 at midnight.
float clock() {
    pass_to_host();
    return clock_at(machine(), machine().now_us);
}

KeyString wait_for_key() {
    KeyString key;
    while (key.empty()) {
        pass_empty_reads(reads_without_end);
        key = key_read();
    }
    return key;
}

// The reads the loop would make from here while its test holds are counted ahead from the
// clock they would see; the host may pass all but the last of them, and the loop goes on
// after them. A hold (Pause) moves the clock, so the count is made afresh after one.
KeyString read_keys_while(KeyString key, const std::function<bool(float clock_s)>& keep_reading) {
    const Machine& m = machine();
    std::int64_t ahead = 0;  // reads from this one on whose tests are known to hold
    Microseconds ahead_held_us = m.held_us;
    while (keep_reading(clock()) && key.empty()) {
        if (ahead <= 0 || m.held_us != ahead_held_us) {
            ahead = 1;  // this one: its test has just held
            while (ahead < most_reads_looked_ahead &&
                   keep_reading(clock_at(m, m.now_us + ahead * key_read_cost_us)))
                ++ahead;
            ahead_held_us = m.held_us;
        }
        const Microseconds before_us = m.now_us;
        pass_empty_reads(ahead - 1);
        ahead -= (m.now_us - before_us) / key_read_cost_us + 1;
        key = key_read();
    }
    return key;
}

inline constexpr int lowest_tone_hz = 37;
inline constexpr int highest_tone_hz = 32767;

// The tone sounds in the background; only a tone asked for while an earlier one still sounds
// waits, for as long as that one has left.
void tone(int frequency_hz, float duration_ticks) {
    Machine& m = machine();
    if (frequency_hz < lowest_tone_hz || frequency_hz > highest_tone_hz ||
        !(duration_ticks >= 0.0f))
        throw Failure(FailureNumber::illegal_function_call);
    m.now_us = std::max(m.now_us, m.tone_end_us);
    pass_to_host();
    const auto duration_us = static_cast<Microseconds>(
        std::llround(duration_ticks * clock_tick_s * microseconds_per_second));
    m.tone_end_us = m.now_us + duration_us;
    if (m.host) m.host->tone(frequency_hz, duration_ticks);
}

FileHandle open_file(std::string_view dos_path) {
    pass_to_host();
    Machine& m = machine();
    return m.files.open(m.working_folder, dos_path);
}

std::size_t read_file(FileHandle handle, std::span<std::uint8_t> into) {
    pass_to_host();
    Machine& m = machine();
    const std::size_t got = m.files.read(handle, into);
    if (got < into.size() && m.host)
        m.host->file_read_short({m.files.shown_path(handle), into.size(), got});
    return got;
}

void close_file(FileHandle handle) {
    pass_to_host();
    machine().files.close(handle);
}

void end_program(int status) {
    Machine& m = machine();
    m.files.close_all();
    m.tone_end_us = m.now_us;
    if (m.host) m.host->end(status);
    throw ProgramEnd{status};
}

// The key waiting when the read begins is the one it returns; the read then costs its time.
KeyString key_read() {
    pass_to_host();
    machine().now_us += key_read_cost_us;
    return machine().keys.pop();
}

std::string character(int code) {
    pass_to_host();
    if (code < 0 || code > highest_character_code)
        throw Failure(FailureNumber::illegal_function_call);
    return std::string(1, static_cast<char>(code));
}

// The one generator, never reseeded: every run draws the same sequence.
float random() {
    pass_to_host();
    std::uint32_t& state = machine().random_state;
    state = next_random_state(state);
    return random_fraction(state);
}

void spend_delay_time(std::int16_t repetitions) {
    machine().now_us += delay_repetition_cost_us * repetitions;
}

}  // namespace platform
