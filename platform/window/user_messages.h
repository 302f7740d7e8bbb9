#pragma once
// What the window host tells its user, on the terminal and in the window's title.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/live/replay_steering.h"
#include "platform/machine_time.h"
#include "platform/program_view.h"

namespace platform::window {

inline constexpr const char* window_title = "TRELUNAX";

// News for the user, of a recording, a tape, a replay or a paste: a line for the terminal and
// the window's title.
struct UserNote {
    std::string line;
    bool failure;  // something was not done; every line goes to standard error alike
    std::string title;
};

// The language of the title's keys: the user's own where it is Czech, else English.
enum class TitleLanguage { english, czech };

// TitleLanguage::czech for a locale name of the Czech language ("cs", "cs_CZ.UTF-8").
TitleLanguage title_language_of(std::string_view locale);
// Long enough to read, short enough not to linger over the next one.
inline constexpr Microseconds title_note_us = 4 * microseconds_per_second;

// Writes the text to a terminal stream (stdout or stderr) at once. Plain stdio: the C++
// streams' set-up alone would add half a megabyte to the window program's memory.
void say(std::FILE* stream, std::string_view text);

std::string scale_too_large_line(int asked, int used, int desktop_width, int desktop_height);

// The tones have nowhere to sound, and why.
std::string no_audio_line(const std::string& reason);

std::string screenshot_saved_line(const std::filesystem::path& file);
std::string screenshot_failed_line(const std::filesystem::path& folder, const std::string& reason);

std::string recording_started_line(const std::filesystem::path& file);
std::string recording_saved_line(const std::filesystem::path& file);
std::string recording_failed_line(const std::filesystem::path& folder, const std::string& reason);

std::string tape_started_line();
std::string tape_saved_line(const std::filesystem::path& file);
std::string tape_failed_line(const std::filesystem::path& where, const std::string& reason);
// The replay has ended, or was handed over at stopped_us before its end (nothing: at its end).
std::string replay_ended_line(std::optional<Microseconds> stopped_us = std::nullopt);
// The window's runs kept as they go, and --resume.
std::string run_not_kept_line(const std::filesystem::path& folder, const std::string& reason);
std::string run_kept_no_further_line(const std::filesystem::path& file);
std::string resuming_line(const std::filesystem::path& file);
std::string nothing_to_resume_line(const std::filesystem::path& folder);
std::string replay_failed_line(const std::filesystem::path& file, int line,
                               const std::string& reason);

// The title while nothing else is said there: the keys of what the program is doing.
std::string title_keys(Activity activity, TitleLanguage language);
std::string title_saved(const std::filesystem::path& file);
std::string title_not_saved();
std::string title_recording();
std::string title_not_recorded();
// The title while Pause holds the program.
std::string title_paused(const std::string& title);
std::string title_tape();
std::string title_tape_not_kept();
// The title while a tape plays: where the replay is, how long the tape is and its speed, and
// the player's keys; through a long jump, how far it has come.
std::string title_replaying(const live::ReplayStatus& status, TitleLanguage language);
std::string title_replay_ended(std::optional<Microseconds> stopped_us = std::nullopt);

// The screen as text: saved in the file, and put on the clipboard unless that failed.
std::string text_saved_line(const std::filesystem::path& file, bool on_clipboard);
std::string text_failed_line(const std::filesystem::path& folder, const std::string& reason);
std::string title_text_saved(const std::filesystem::path& file, bool on_clipboard);
std::string title_text_not_saved();

// What became of a paste: its start (the keys it types, the characters left out, named), and
// its end (the keys a key pressed left untyped).
UserNote paste_typing_note(std::size_t keys, std::size_t left_out, const std::string& named);
UserNote paste_not_in_editor_note();
UserNote paste_while_replaying_note();
UserNote paste_nothing_to_type_note(std::size_t left_out, const std::string& named);
UserNote paste_ended_note(std::size_t typed, std::size_t left);

}  // namespace platform::window
