/*
 * Builds the wording of the window's news as plain strings: terminal lines begin with "trelunax: "
 * and titles with window_title, while paste notes pair one of each in a UserNote. Apart from say,
 * which writes to a stream, the functions keep no state and only format their arguments. Paths go
 * through utf8_of, so the text is UTF-8 on every system. Only the key hints and the replay title
 * have Czech forms; the choice comes in as a TitleLanguage, which title_language_of derives from a
 * locale name.
 */
#include "platform/window/user_messages.h"

#include <algorithm>

#include "platform/files/utf8_path.h"
#include "platform/window/font_box.h"

namespace platform::window {

// Writes exactly the view's bytes, so the text needs no terminating zero and a line end must be
// part of it. The flush makes it appear even when the stream is buffered.
void say(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

std::string scale_too_large_line(int asked, int used, int desktop_width, int desktop_height) {
    return "trelunax: --scale " + std::to_string(asked) + " does not fit the desktop (" +
           std::to_string(desktop_width) + " x " + std::to_string(desktop_height) +
           "): the window opens at scale " + std::to_string(used);
}

// An empty reason is worded as "none found", so the brackets are never empty.
std::string no_audio_line(const std::string& reason) {
    return "trelunax: no audio device (" + (reason.empty() ? "none found" : reason) +
           "): the tones are silent";
}

std::string screenshot_saved_line(const std::filesystem::path& file) {
    return "trelunax: saved " + utf8_of(file);
}

std::string screenshot_failed_line(const std::filesystem::path& folder, const std::string& reason) {
    return "trelunax: cannot save a screenshot in " + utf8_of(folder) + ": " + reason;
}

std::string recording_started_line(const std::filesystem::path& file) {
    return "trelunax: recording to " + utf8_of(file);
}

std::string recording_saved_line(const std::filesystem::path& file) {
    return "trelunax: recorded " + utf8_of(file);
}

std::string recording_failed_line(const std::filesystem::path& folder, const std::string& reason) {
    return "trelunax: cannot record in " + utf8_of(folder) + ": " + reason;
}

std::string tape_started_line() {
    return "trelunax: keeping a tape of the run from its start; F9 again saves it";
}

std::string tape_saved_line(const std::filesystem::path& file) {
    return "trelunax: kept the run in " + utf8_of(file);
}

std::string tape_failed_line(const std::filesystem::path& where, const std::string& reason) {
    return "trelunax: cannot keep the run's tape in " + utf8_of(where) + ": " + reason;
}

// Without a time the replay ran to its end; with one, the line tells where the user took over.
std::string replay_ended_line(std::optional<Microseconds> stopped_us) {
    if (stopped_us)
        return "trelunax: the replay stopped at " + live::replay_time_text(*stopped_us) +
               "; the keyboard is yours";
    return "trelunax: the replay has ended; the keyboard is yours";
}

std::string run_not_kept_line(const std::filesystem::path& folder, const std::string& reason) {
    return "trelunax: cannot keep the run in " + utf8_of(folder) + ": " + reason +
           "; --resume will not find it";
}

std::string run_kept_no_further_line(const std::filesystem::path& file) {
    return "trelunax: cannot keep the run further in " + utf8_of(file);
}

std::string resuming_line(const std::filesystem::path& file) {
    return "trelunax: going on with the run kept in " + utf8_of(file);
}

std::string nothing_to_resume_line(const std::filesystem::path& folder) {
    return "trelunax: no run to go on with in " + utf8_of(folder) + "; starting afresh";
}

std::string replay_failed_line(const std::filesystem::path& file, int line,
                               const std::string& reason) {
    return "trelunax: cannot replay " + utf8_of(file) +
           (line > 0 ? ": line " + std::to_string(line) : std::string()) + ": " + reason;
}

TitleLanguage title_language_of(std::string_view locale) {
    // Cuts at the first separator, so "cs_CZ.UTF-8" gives "cs". With no separator find_first_of
    // returns npos and substr keeps the whole name. The comparison is exact: "csb_PL" gives "csb"
    // and so English, as does an empty locale.
    const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    return language == "cs" ? TitleLanguage::czech : TitleLanguage::english;
}

std::string title_keys(Activity activity, TitleLanguage language) {
    const bool czech = language == TitleLanguage::czech;
    const char* keys = "";
    // There is no default case: an activity without a case here would leave the title ending in "
    // - " with no keys.
    switch (activity) {
        case Activity::growing:
            keys = czech ? "Enter = psaní, Esc = nápověda" : "Enter to write, Esc for help";
            break;
        case Activity::editor:
            keys = czech ? "psaní: Enter nebo Esc = zpět" : "writing: Enter or Esc to go back";
            break;
        case Activity::help:
            keys = czech ? "nápověda: kterákoli klávesa program ukončí" : "help: any key ends";
            break;
    }
    return std::string(window_title) + " - " + keys;
}

std::string font_box_reason(const FileFailure& failure) {
    return "TRELUNAX cannot read its font, " + utf8_of(failure.path) + ": " + failure.reason + ".";
}

// The file name comes before its folder, so a title cut short at its end still shows the name.
std::string title_saved(const std::filesystem::path& file) {
    return std::string(window_title) + " - saved " + utf8_of(file.filename()) + " in " +
           utf8_of(file.parent_path());
}

std::string title_not_saved() {
    return std::string(window_title) + " - screenshot not saved";
}

std::string title_recording() {
    return std::string(window_title) + " - recording (F12 ends)";
}

std::string title_not_recorded() {
    return std::string(window_title) + " - recording failed";
}

// Takes a complete title and adds to it, so window_title is not put in front again: "TRELUNAX -
// recording (F12 ends)" becomes "TRELUNAX - recording (F12 ends) - PAUSED".
std::string title_paused(const std::string& title) {
    return title + " - PAUSED";
}

std::string title_tape() {
    return std::string(window_title) + " - keeping a tape (F9 saves)";
}

std::string title_tape_not_kept() {
    return std::string(window_title) + " - tape not kept";
}

std::string title_replaying(const live::ReplayStatus& status, TitleLanguage language) {
    const bool czech = language == TitleLanguage::czech;
    std::string title = std::string(window_title) + " - ";
    // A long jump has a title of its own and returns early: it shows progress towards the target
    // in place of length, speed and the pause keys.
    if (status.long_jump) {
        // At least 1, so that a jump to time 0 does not divide by zero.
        const Microseconds target_us = std::max<Microseconds>(1, status.jump_to_us);
        // Measured from the tape's start, not from where the jump began: at 30 s on the way to 40
        // s it shows 75. The cap at 99 keeps the title from claiming completion while the jump
        // still runs.
        const auto percent = std::min<Microseconds>(99, status.position_us * 100 / target_us);
        return title + (czech ? "přehrávání, skok na " : "replay skipping to ") +
               live::replay_time_text(status.jump_to_us) + ": " + std::to_string(percent) +
               " % - Esc " + (czech ? "převzít zde" : "take over here");
    }
    title += czech ? (status.paused ? "přehrávání zastaveno " : "přehrávání ")
                   : (status.paused ? "replay paused " : "replay ");
    title += live::replay_time_text(status.position_us) + " / " +
             live::replay_time_text(status.length_us) + " " +
             live::replay_speed_text(status.speed) + " - ";
    // The space key's hint follows the paused state, as it either pauses or goes on; the arrows
    // are mentioned only while playing.
    if (czech)
        return title + (status.paused ? "mezerník dál" : "mezerník pauza, šipky rychlost") +
               ", End na konec, Esc převzít";
    return title + (status.paused ? "Space go on" : "Space pause, arrows speed") +
           ", End skip to the end, Esc take over";
}

std::string title_replay_ended(std::optional<Microseconds> stopped_us) {
    if (stopped_us)
        return std::string(window_title) + " - replay stopped at " +
               live::replay_time_text(*stopped_us) + ", the keyboard is yours";
    return std::string(window_title) + " - replay ended, the keyboard is yours";
}

std::string text_saved_line(const std::filesystem::path& file, bool on_clipboard) {
    return "trelunax: saved the screen as text in " + utf8_of(file) +
           (on_clipboard ? " and put it on the clipboard" : " (the clipboard would not take it)");
}

std::string text_failed_line(const std::filesystem::path& folder, const std::string& reason) {
    return "trelunax: cannot save the screen as text in " + utf8_of(folder) + ": " + reason;
}

std::string title_text_saved(const std::filesystem::path& file, bool on_clipboard) {
    return std::string(window_title) + " - text " + (on_clipboard ? "copied, " : "") + "saved " +
           utf8_of(file.filename()) + " in " + utf8_of(file.parent_path());
}

std::string title_text_not_saved() {
    return std::string(window_title) + " - text not saved";
}

namespace {

// Returns an empty string when nothing was left out, so callers can append it unconditionally. The
// words before the colon agree with the count: 1 gives "no such character: ", 2 gives "no such
// characters: ".
std::string left_out_part(std::size_t left_out, const std::string& named) {
    if (left_out == 0) return {};
    return "; left out, as code page 852 has no such character" +
           std::string(left_out == 1 ? "" : "s") + ": " + named;
}

}  // namespace

// The terminal line names the characters left out, while the title, being short of room, gives
// only their number.
UserNote paste_typing_note(std::size_t keys, std::size_t left_out, const std::string& named) {
    return {"trelunax: pasting " + std::to_string(keys) + " keys into editor mode" +
                left_out_part(left_out, named),
            false,
            std::string(window_title) + " - pasting (any key stops it)" +
                (left_out ? ", " + std::to_string(left_out) + " left out" : "")};
}

UserNote paste_not_in_editor_note() {
    return {"trelunax: pastes go into editor mode: Enter, then paste", false,
            std::string(window_title) + " - editor mode takes pastes (Enter)"};
}

UserNote paste_while_replaying_note() {
    return {"trelunax: no paste while the replay has the keyboard", false,
            std::string(window_title) + " - no paste while replaying"};
}

UserNote paste_nothing_to_type_note(std::size_t left_out, const std::string& named) {
    return {"trelunax: nothing to paste" + left_out_part(left_out, named), false,
            std::string(window_title) + " - nothing to paste"};
}

// left decides the wording: 0 means the paste ran to its end and reports typed; otherwise only the
// untyped count is told and typed goes unused.
UserNote paste_ended_note(std::size_t typed, std::size_t left) {
    if (left == 0)
        return {"trelunax: pasted " + std::to_string(typed) + " keys", false,
                std::string(window_title) + " - pasted"};
    return {"trelunax: the paste stopped at a key, " + std::to_string(left) + " keys not typed",
            false, std::string(window_title) + " - paste stopped"};
}

}  // namespace platform::window
