#pragma once
// A host for unit tests: no window, no sound, its clock the machine time alone; it records
// what the program asks of it and can feed keys at chosen moments.
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/machine.h"

namespace testing_support {

struct ToneRecord {
    platform::Microseconds at_us;
    int frequency_hz;
    float duration_ticks;
};

class TestHost : public platform::Host {
  public:
    void service_call() override;
    void mode_set(platform::VideoMode mode) override { modes.push_back(mode); }
    void tone(int frequency_hz, float duration_ticks) override {
        tones.push_back({platform::machine().now_us, frequency_hz, duration_ticks});
    }
    void fatal_report(std::string_view message) override { fatal_messages.emplace_back(message); }
    void end(int status) override { end_statuses.push_back(status); }
    void file_failed(const platform::FileFailure& failure) override {
        file_failures.push_back(failure);
    }
    void file_read_short(const platform::ShortRead& read) override { short_reads.push_back(read); }

    // Called at every service call, before the host's own work; may push keys or stop the run.
    std::function<void()> on_service_call;
    // The run stops with this status (ProgramEnd) at the first service call at or after it.
    platform::Microseconds stop_at_us = 600 * platform::microseconds_per_second;

    std::vector<platform::VideoMode> modes;
    std::vector<ToneRecord> tones;
    std::vector<std::string> fatal_messages;
    std::vector<int> end_statuses;
    std::vector<platform::FileFailure> file_failures;
    std::vector<platform::ShortRead> short_reads;
    long service_calls = 0;
};

inline constexpr int stopped_by_test = 124;

// A fresh machine on this host with an empty key buffer, at noon.
void start_test_machine(TestHost& host);

}  // namespace testing_support
