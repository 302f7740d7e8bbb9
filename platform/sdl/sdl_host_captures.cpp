// The window host's screen captures and pastes: PrintScreen's pictures, Ctrl+Insert's text
// (saved and on the clipboard), and the clipboard or the primary selection pasted into editor
// mode.
#include "platform/image/scaled_picture.h"
#include "platform/keyboard/utf8_text.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_host.h"
#include "platform/services/screen_text.h"
#include "platform/wall_clock.h"
#include "platform/window/screen_captures.h"
#include "platform/window/user_messages.h"

namespace platform::sdl {

// The folder from the host's settings wins; without one, files go to the machine's working folder.
// Recordings and tapes ask here too, so everything the user saves from the window's keys lands in
// one place.
std::filesystem::path SdlHost::capture_folder() const {
    return screenshot_folder_.value_or(machine().working_folder);
}

// Ends both kinds of screenshot: a short note in the title, the full line on the terminal. On
// failure there is no path to name, so the line gives the folder that was tried and the reason.
void SdlHost::told_saved(const window::SavedScreenshot& saved,
                         const std::filesystem::path& folder) {
    if (saved.file) {
        show_title_note(window::title_saved(*saved.file));
        window::say(stderr, window::screenshot_saved_line(*saved.file) + "\n");
    } else {
        show_title_note(window::title_not_saved());
        window::say(stderr, window::screenshot_failed_line(folder, saved.failure_reason) + "\n");
    }
}

void SdlHost::save_screenshot_now() {
    // A frame changed since the last present is shown first, so the window and the saved picture
    // agree.
    if (needs_present()) present();
    const std::filesystem::path folder = capture_folder();
    told_saved(window::save_screenshot(machine().adapter, folder, local_time_now()), folder);
}

// The desktop the window is on; without one, the picture at its smallest.
void SdlHost::save_desktop_screenshot_now() {
    const PixelSize desktop = presenter_.desktop_size().value_or(PixelSize{0, 0});
    const std::filesystem::path folder = capture_folder();
    told_saved(
        window::save_picture(wallpaper_picture(machine().adapter, desktop.width, desktop.height),
                             folder, local_time_now()),
        folder);
}

void SdlHost::copy_text_now() {
    const std::string text = screen_text(machine());
    const std::filesystem::path folder = capture_folder();
    const window::SavedScreenshot saved = window::save_text(text, folder, local_time_now());
    // Tried whether or not the file could be written, so a full disk does not cost the user the
    // copied text. SDL returns 0 for success.
    const bool on_clipboard = SDL_SetClipboardText(text.c_str()) == 0;
    if (saved.file) {
        show_title_note(window::title_text_saved(*saved.file, on_clipboard));
        window::say(stderr, window::text_saved_line(*saved.file, on_clipboard) + "\n");
    } else {
        show_title_note(window::title_text_not_saved());
        window::say(stderr, window::text_failed_line(folder, saved.failure_reason) + "\n");
    }
}

// SDL gives the text to be freed, an empty one when there is none.
void SdlHost::paste_now(char* text) {
    // Takes ownership of the text: it is decoded into a string of its own before SDL's buffer is
    // freed, and a null pointer counts as empty text.
    const std::u32string characters = keyboard::utf8_decoded(text ? text : "");
    SDL_free(text);
    // This only starts the paste. The answer says whether typing began, and which characters were
    // left out, for the note to count and name.
    const live::PasteNews news = paste(characters);
    const std::string named = keyboard::named_characters(news.left_out);
    switch (news.start) {
        case live::PasteStart::typing:
            tell(window::paste_typing_note(news.keys, news.left_out.size(), named));
            return;
        case live::PasteStart::not_in_editor:
            tell(window::paste_not_in_editor_note());
            return;
        case live::PasteStart::replaying:
            tell(window::paste_while_replaying_note());
            return;
        case live::PasteStart::nothing_to_type:
            tell(window::paste_nothing_to_type_note(news.left_out.size(), named));
            return;
    }
}

// The later half of what paste_now began: its note told of the start, this one tells how much was
// typed and how much was left.
void SdlHost::paste_ended(std::size_t typed, std::size_t left) {
    tell(window::paste_ended_note(typed, left));
}

}  // namespace platform::sdl
