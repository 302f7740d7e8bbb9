/*
 * Runs the program under a script with no screen and tells what happens as JSON lines.
 * run_headless reads the arguments and the script, builds a HeadlessHost and hands it to
 * run_program. The work is done in service_call, which plays the input tape, fires due triggers,
 * feeds an open recording and checks the stop time. A run is cut short by throwing ProgramEnd with
 * the exit status, and the paths that throw it finish an open recording first.
 */
#include "platform/headless/headless_host.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>

#include "platform/files/program_folder.h"
#include "platform/files/utf8_path.h"
#include "platform/headless/command_line.h"
#include "platform/headless/json_output.h"
#include "platform/headless/run_end.h"
#include "platform/image/frame_pixels.h"
#include "platform/image/png_file.h"
#include "platform/image/scaled_picture.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/record/giflib_writer.h"
#include "platform/services/screen_text.h"
#include "platform/tape/script_file.h"
#include "platform/version.h"

namespace platform::headless {
namespace {

// Stands for no trigger left: a moment so late that the comparisons in service_call stay false.
constexpr auto never = std::numeric_limits<std::int64_t>::max();

std::string ticks_text(float ticks) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(ticks));
    std::string out(text);
    // A whole number gets a fraction, so ticks reads as a floating value: 3 prints as "3" and
    // becomes "3.0", while "0.5" and "1e+10" stay as they are.
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
    return out;
}

}  // namespace

HeadlessHost::HeadlessHost(Script script, std::ostream& events, FontAdvice font_advice)
    : script_(std::move(script)),
      input_(tape::tape_of(script_)),
      events_(events),
      font_advice_(std::move(font_advice)) {
    // The `at` lines' keys and holds are already in input_, built from the complete script above,
    // so they are dropped here lest they play twice. The indexes below count the triggers left, so
    // the vector must not change afterwards.
    std::erase_if(script_.triggers, tape::is_input);
    for (std::size_t i = 0; i < script_.triggers.size(); ++i)
        (script_.triggers[i].kind == TriggerKind::at_time ? by_time_ : by_pass_).push_back(i);
    const auto moment = [this](std::size_t i) {
        const Trigger& t = script_.triggers[i];
        return t.kind == TriggerKind::at_time ? t.time_us : t.pass;
    };
    // Stable, so that triggers of one moment stay in script order.
    const auto earlier = [&](std::size_t a, std::size_t b) { return moment(a) < moment(b); };
    std::stable_sort(by_time_.begin(), by_time_.end(), earlier);
    std::stable_sort(by_pass_.begin(), by_pass_.end(), earlier);
    update_next_due();
}

void HeadlessHost::update_next_due() {
    next_time_us_ =
        next_by_time_ < by_time_.size() ? script_.triggers[by_time_[next_by_time_]].time_us : never;
    next_pass_ =
        next_by_pass_ < by_pass_.size() ? script_.triggers[by_pass_[next_by_pass_]].pass : never;
}

// The order matters. A request to end comes before new work. Due triggers come before the
// recording looks at the screen, so a recording begun in this call is observed in it. The stop
// time comes last, so triggers due at that very moment still act.
void HeadlessHost::service_call() {
    if (const int request = end_requested()) end_on_request(request);
    // The `at` lines' keys and holds play from the program's first call, as a tape given at
    // the start does.
    if (!input_started_) [[unlikely]] {
        input_started_ = true;
        play_tape(input_);
    }
    const Microseconds now = machine().now_us;
    if (now >= next_time_us_ || program_passes() >= next_pass_) fire_due_triggers();
    if (recording_) {
        try {
            recording_->observe(machine().adapter, now);
        } catch (const record::RecordingError& error) {
            // Dropped before action_failed, which calls finish_recording and would otherwise try
            // to finish the broken recording.
            recording_.reset();
            action_failed("record", &recording_file_, error.what());
        }
    }
    if (now >= script_.stop_us) {
        finish_recording();
        event("\"event\":\"stopped\"");
        throw ProgramEnd{stopped_status};
    }
}

// The triggers due now are the next of each order; together they act in script order.
void HeadlessHost::fire_due_triggers() {
    const Microseconds now = machine().now_us;
    const std::int64_t passes = program_passes();
    std::vector<std::size_t> due;
    for (; next_by_time_ < by_time_.size(); ++next_by_time_) {
        if (script_.triggers[by_time_[next_by_time_]].time_us > now) break;
        due.push_back(by_time_[next_by_time_]);
    }
    for (; next_by_pass_ < by_pass_.size(); ++next_by_pass_) {
        if (script_.triggers[by_pass_[next_by_pass_]].pass > passes) break;
        due.push_back(by_pass_[next_by_pass_]);
    }
    // Indexes follow script order, so sorting them merges both lists. With trigger 0 at time 200
    // and trigger 1 at 100, a first look at 250 collects 1, 0 and runs 0, 1: among triggers found
    // due together the script's order beats their moments.
    std::sort(due.begin(), due.end());
    // Done before the actions run, as one of them may throw ProgramEnd and leave the loop early.
    update_next_due();
    for (const std::size_t i : due) run(script_.triggers[i].action);
}

void HeadlessHost::run(const Action& action) {
    switch (action.kind) {
        // A `pass` line's: an `at` line's key or hold is the machine's to play.
        case ActionKind::key:
            machine().keys.push(action.key);
            break;
        case ActionKind::hold:
            hold_machine(action.held_us);
            break;
        case ActionKind::shot:
            write_file("shot", action.file, [](std::FILE* out) { return write_shot(out); });
            break;
        case ActionKind::picture:
            write_file("picture", action.file, [scale = action.scale](std::FILE* out) {
                const RgbPicture picture = scaled_picture(machine().adapter, scale);
                return write_png_rgb(stream_sink(out), picture.width, picture.height, picture.rgb);
            });
            break;
        case ActionKind::text:
            write_file("text", action.file, [](std::FILE* out) {
                const std::string text = screen_text(machine());
                return std::fwrite(text.data(), 1, text.size(), out) == text.size();
            });
            break;
        case ActionKind::dump:
            write_file("dump", action.file, [](std::FILE* out) {
                const std::string json = state_dump_json();
                return std::fwrite(json.data(), 1, json.size(), out) == json.size();
            });
            break;
        case ActionKind::record:
            start_recording(action.file);
            break;
        case ActionKind::record_stop:
            // action_failed does not return, so stopping with nothing open ends the run.
            if (!recording_) action_failed("record", nullptr, "no recording is running");
            finish_recording();
            break;
    }
}

void HeadlessHost::start_recording(const std::string& file) {
    if (recording_) action_failed("record", &file, "already recording to " + recording_file_);
    try {
        recording_ = std::make_unique<record::GifRecording>(
            record::giflib_writer(record::file_output(path_from_utf8(file), Overwrite::allowed)),
            machine().adapter, machine().now_us);
        // Set once the recording is open, so it names the file of the recording that runs; a
        // failed start is reported with the name asked for.
        recording_file_ = file;
    } catch (const record::RecordingError& error) {
        action_failed("record", &file, error.what());
    }
}

// May be called with no recording open, when it does nothing; the paths that end a run rely on
// that. On failure it throws through action_failed, so what follows a call may not run.
void HeadlessHost::finish_recording() {
    if (!recording_) return;
    try {
        recording_->finish(machine().adapter, machine().now_us);
        recording_.reset();
    } catch (const record::RecordingError& error) {
        // action_failed calls finish_recording again; the empty recording_ makes that call return
        // at once.
        recording_.reset();
        action_failed("record", &recording_file_, error.what());
    }
}

// Before the first mode is set there is no picture yet: the screen is black, at the size of
// the mode the program sets first.
bool HeadlessHost::write_shot(std::FILE* out) {
    const VgaAdapter& adapter = machine().adapter;
    if (adapter.height() == 0) {
        const int height = mode_height(VideoMode::vga_640x480);
        const std::vector<std::uint8_t> black(std::size_t{screen_width} * height * 3, 0);
        return write_png_rgb(stream_sink(out), screen_width, height, black);
    }
    return write_png_rgb(stream_sink(out), screen_width, adapter.height(), frame_rgb(adapter));
}

// A run whose shot or dump is missing cannot be judged: it ends at once, with a status of its
// own and the reason.
void HeadlessHost::write_file(std::string_view action, const std::string& file,
                              const ContentsWriter& contents) {
    const WriteResult result = write_whole_file(path_from_utf8(file), Overwrite::allowed, contents);
    if (result.outcome != WriteOutcome::written) action_failed(action, &file, result.reason);
}

// A recording still open is finished first, so that it is not lost.
void HeadlessHost::action_failed(std::string_view action, const std::string* file,
                                 const std::string& message) {
    // The body holds JSON members without the outer braces, which event() adds. A null file means
    // the failure concerns no file, and the member is left out. The error line goes out before the
    // recording is finished.
    std::string body = "\"event\":\"error\",\"action\":" + json_string(action);
    if (file) body += ",\"file\":" + json_string(*file);
    event(body + ",\"message\":" + json_string(message));
    finish_recording();
    throw ProgramEnd{write_failed_status};
}

// A line at a time, so that a run ended from outside has told what happened until then.
void HeadlessHost::event(const std::string& body) {
    // Once the output is lost, later lines are dropped, so the steps that end the run do not come
    // back to events_lost.
    if (events_lost_) return;
    // A stream need not set errno, so a leftover value is cleared; zero then makes events_lost say
    // just that the write failed.
    errno = 0;
    events_ << "{\"t\":" << seconds_text(machine().now_us) << "," << body << "}\n";
    events_.flush();
    if (!events_) events_lost(errno);
}

// Events that cannot be written leave the run nothing to tell with: it ends there, an open
// recording finished first, and standard error says why.
void HeadlessHost::events_lost(int error) {
    // Set before finish_recording: if that fails, its action_failed calls event(), which now
    // returns at once, and ProgramEnd carries the same write_failed_status.
    events_lost_ = true;
    std::cerr << "trelunax-headless: cannot write the events to standard output: "
              << (error != 0 ? std::strerror(error) : "the write failed") << std::endl;
    finish_recording();
    throw ProgramEnd{write_failed_status};
}

// Asked from outside to end (an interrupt, a terminate, the terminal closed): an open
// recording is finished, and the process then ends as the request asked.
void HeadlessHost::end_on_request(int request) {
    // A recording that cannot be finished throws write_failed_status from here; otherwise an
    // interrupt, signal 2, gives 128 + 2 = 130.
    finish_recording();
    throw ProgramEnd{ended_on_request_status + request};
}

void HeadlessHost::mode_set(VideoMode mode) {
    event(std::string("\"event\":\"mode\",\"mode\":\"640x") + std::to_string(mode_height(mode)) +
          "\"");
}

void HeadlessHost::tone(int frequency_hz, float duration_ticks) {
    event("\"event\":\"tone\",\"hz\":" + std::to_string(frequency_hz) +
          ",\"ticks\":" + ticks_text(duration_ticks));
}

void HeadlessHost::fatal_report(std::string_view message) {
    event("\"event\":\"fatal\",\"message\":" + json_string(message));
}

void HeadlessHost::file_failed(const FileFailure& failure) {
    std::cerr << font_failure_line("trelunax-headless", failure, font_advice_) << std::endl;
}

void HeadlessHost::file_read_short(const ShortRead& read) {
    std::cerr << short_font_line("trelunax-headless", read, font_advice_) << std::endl;
}

void HeadlessHost::end(int status) {
    // Finished before the exit line: when that fails, an error event is written and the exit line
    // is not.
    finish_recording();
    event("\"event\":\"exit\",\"status\":" + std::to_string(status));
}

namespace {

constexpr int script_error_status = 2;

int script_error(const std::string& message) {
    std::cerr << "trelunax-headless: " << message << "\n";
    return script_error_status;
}

}  // namespace

// Failures found before the run starts go to standard error and return at once: usage_error_status
// for the arguments, 2 for a folder or script that cannot be used, write_failed_status for output
// that is closed. argc must be at least 1, since argc - 1 becomes an unsigned count.
int run_headless(int argc, char** argv) {
    CommandLine command;
    try {
        command = parse_command_line(
            std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    } catch (const UsageError& error) {
        std::cerr << usage_error_line("trelunax-headless", error.what()) << "\n";
        return usage_error_status;
    }
    if (command.request == Request::usage)
        return print_answer("trelunax-headless", usage_text()) ? 0 : write_failed_status;
    if (command.request == Request::version)
        return print_answer("trelunax-headless",
                            "trelunax-headless " + std::string(program_version) + "\n")
                   ? 0
                   : write_failed_status;
    std::error_code error;
    // A path that exists but is no folder leaves error clear, hence the second wording.
    if (command.folder && !std::filesystem::is_directory(*command.folder, error))
        return script_error("cannot use the folder " + utf8_of(*command.folder) + ": " +
                            (error ? error.message() : "it is not a folder"));
    const std::string& name = command.script;
    Script script;
    try {
        script = tape::read_script(name == "-" ? tape::script_text(std::cin)
                                               : tape::script_text(path_from_utf8(name)));
    } catch (const tape::ScriptError& error) {
        if (error.line() == 0) return script_error(name + ": " + error.what());
        return script_error(name + ": line " + std::to_string(error.line()) + ": " + error.what());
    }
    if (!standard_output_open()) {
        std::cerr << "trelunax-headless: cannot write the events to standard output: "
                  << std::strerror(EBADF) << "\n";
        return write_failed_status;
    }
    std::ios::sync_with_stdio(false);
    // Copied out first, as the next line moves script into the host.
    const std::int32_t clock_cs = script.clock_cs;
    HeadlessHost host(std::move(script), std::cout, font_advice(program_folder()));
    // Comes before the run, since service_call polls end_requested() from its first call.
    note_end_requests();
    const int status = run_program({host, clock_cs, command.folder.value_or(".")});
    // A request to end wins over the status the run returned.
    if (const int request = end_requested()) end_as_requested(request);
    return status;
}

}  // namespace platform::headless
