#pragma once
// The host with no window and no sound: its clock is the machine time alone, it never sleeps,
// and a script puts in the keys, takes shots and dumps and makes recordings. The keys and holds
// of the script's `at` lines go into the machine as a tape's do in every host; the rest of the
// script is the host's own.
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/font_location.h"
#include "platform/files/whole_file.h"
#include "platform/host.h"
#include "platform/record/gif_recording.h"
#include "platform/tape/script.h"
#include "platform/tape/tape.h"

namespace platform::headless {

using tape::Action;
using tape::ActionKind;
using tape::Script;
using tape::Trigger;
using tape::TriggerKind;

inline constexpr int stopped_status = 124;
// A shot, dump or recording could not be made, or the events could not be written.
inline constexpr int write_failed_status = 3;
// Asked from outside to end: this and the request's number, as a shell reports a process
// that a signal ended.
inline constexpr int ended_on_request_status = 128;

class HeadlessHost : public Host {
  public:
    HeadlessHost(Script script, std::ostream& events, FontAdvice font_advice = {});

    void service_call() override;
    void mode_set(VideoMode mode) override;
    void tone(int frequency_hz, float duration_ticks) override;
    void fatal_report(std::string_view message) override;
    // The font's troubles, on standard error as the window tells them.
    void file_failed(const FileFailure& failure) override;
    void file_read_short(const ShortRead& read) override;
    void end(int status) override;

  private:
    void fire_due_triggers();
    void run(const Action& action);
    static bool write_shot(std::FILE* out);
    void write_file(std::string_view action, const std::string& file,
                    const ContentsWriter& contents);
    void update_next_due();
    void event(const std::string& body);
    [[noreturn]] void events_lost(int error);
    [[noreturn]] void end_on_request(int request);
    void start_recording(const std::string& file);
    void finish_recording();
    [[noreturn]] void action_failed(std::string_view action, const std::string* file,
                                    const std::string& message);

    Script script_;  // its triggers the host's own: all but the `at` lines' keys and holds
    tape::Tape input_;
    bool input_started_ = false;
    // Indexes into the script's triggers in order of their moment, and the next of each not
    // yet fired.
    std::vector<std::size_t> by_time_;
    std::vector<std::size_t> by_pass_;
    std::size_t next_by_time_ = 0;
    std::size_t next_by_pass_ = 0;
    Microseconds next_time_us_ = 0;
    std::int64_t next_pass_ = 0;
    std::ostream& events_;
    bool events_lost_ = false;
    std::unique_ptr<record::GifRecording> recording_;
    std::string recording_file_;
    FontAdvice font_advice_;
};

// trelunax-headless [--folder DIR] [SCRIPT] | --help | --version: reads the script
// (standard input for none or "-") and runs the program on the headless host; returns the
// exit status.
int run_headless(int argc, char** argv);

}  // namespace platform::headless
