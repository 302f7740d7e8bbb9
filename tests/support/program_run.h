#pragma once
// The whole program in a working folder of its own, with the patterned font unless a test
// gives another or none, on the test host or on a host a test brings (the headless host with
// a script). Keys go into the buffer right after chosen growth steps or at chosen moments,
// actions run at the first service call where a condition holds, and the run keeps what each
// growth step left and how the run ended. A run that stops making progress is ended.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/host.h"
#include "platform/keyboard/key_string.h"
#include "platform/machine_time.h"
#include "platform/program_view.h"
#include "tests/support/font_fixture.h"
#include "tests/support/test_host.h"

namespace testing_support {

// Status of a run that made this many service calls without machine time passing.
inline constexpr int hung_status = 125;
inline constexpr long most_calls_at_one_moment = 1'000'000;

// How a run ended through the end service: status, activity, mode and the screen then.
struct RunEnd {
    int status;
    platform::Activity activity;
    platform::VideoMode mode;
    bool failure_was_routed;
    std::vector<std::uint8_t> picture_rgb;
};

class ProgramRun {
  public:
    // On the test host, whose stop time ends the run.
    ProgramRun();
    // On this host instead, which ends the run itself.
    explicit ProgramRun(platform::Host& host);
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    void key_after_pass(std::int64_t pass, const platform::KeyString& key);
    void key_at(double seconds, const platform::KeyString& key);
    // Esc read at the end of this pass, then a key for the help screen's wait.
    void end_after_pass(std::int64_t pass);
    // Does the action once, at the first service call where the condition holds.
    void once_when(std::function<bool()> condition, std::function<void()> action);
    // Looks at every service call, before the test's own on_service_call.
    void watch_each_service_call(std::function<void()> look);

    // Runs the program from clock_cs to its end, or to the test host's stop at this machine
    // time, and returns its status.
    int run(platform::Microseconds stop_at_us = 60 * platform::microseconds_per_second);

    TempFolder folder;
    TestHost host;
    std::int32_t clock_cs = platform::noon_cs;
    // Written as the font file before the run when font_file is set.
    std::vector<std::uint8_t> font = patterned_font();
    bool font_file = true;
    std::function<void()> on_service_call;

    // The delay count and machine time seen right after each growth step, from pass 1 on,
    // kept while record_passes is set (a long run's records would grow the heap).
    bool record_passes = false;
    std::vector<std::int16_t> delay_after_pass;
    std::vector<platform::Microseconds> time_after_pass;
    // The machine time at the help screen's first service call.
    std::optional<platform::Microseconds> help_began_us;
    const std::optional<RunEnd>& run_end() const { return run_end_; }
    const std::vector<std::string>& fatal_messages() const { return fatal_messages_; }
    bool hung() const { return hung_; }

  private:
    // Passes everything to the host the program runs on, seeing each call first.
    class Observer : public platform::Host {
      public:
        Observer(ProgramRun& run, platform::Host& host) : run_(run), host_(host) {}
        void service_call() override;
        void mode_set(platform::VideoMode mode) override { host_.mode_set(mode); }
        void tone(int frequency_hz, float duration_ticks) override {
            host_.tone(frequency_hz, duration_ticks);
        }
        void fatal_report(std::string_view message) override;
        void file_failed(const platform::FileFailure& failure) override {
            host_.file_failed(failure);
        }
        void file_read_short(const platform::ShortRead& read) override {
            host_.file_read_short(read);
        }
        void tape_held(platform::Microseconds held_us) override { host_.tape_held(held_us); }
        // Every read is made, none passed in one go: the run's looks and actions are to see
        // each of them, and a host passing reads knows nothing of the moments they wait for.
        std::int64_t pass_empty_reads(std::int64_t) override { return 0; }
        void end(int status) override;

      private:
        ProgramRun& run_;
        platform::Host& host_;
    };
    struct Pending {
        std::function<bool()> condition;
        std::function<void()> action;
        bool done = false;
    };
    void at_service_call();

    Observer observer_;
    std::multimap<std::int64_t, platform::KeyString> keys_after_pass_;
    std::vector<Pending> pending_;
    std::vector<std::function<void()>> looks_;
    std::int64_t passes_seen_ = 0;
    platform::Microseconds last_call_us_ = -1;
    long calls_at_this_moment_ = 0;
    bool hung_ = false;
    std::optional<RunEnd> run_end_;
    std::vector<std::string> fatal_messages_;
};

std::function<void()> raise_failure(platform::FailureNumber number);
std::function<void()> put_key(const platform::KeyString& key);

// The help screen's wait has begun: the prompt stands printed at the start of row 24.
bool in_help_wait();
// The fatal report's wait has begun: its line asking for a key stands printed in row 2.
bool in_fatal_report_wait(const TestHost& host);

}  // namespace testing_support
