/*
 * Chooses the folder a font is read from, and words what the user is told when that read fails or
 * falls short. Whether a font is present is judged by resolve_dos_path alone, without opening the
 * file. font_advice gathers what can be offered from the programs' folder; font_failure_line and
 * short_font_line then join it with the failure or the short read into one line of text.
 */
#include "platform/files/font_location.h"

#include <system_error>

#include "platform/files/font_mend.h"
#include "platform/files/utf8_path.h"
#include "platform/install_layout.h"
#include "platform/services.h"

namespace platform {
namespace {

constexpr const char* font_maker_name = "trelunax-mkfont";

bool has_font(const std::filesystem::path& folder) {
    return resolve_dos_path(folder, font_dos_path).lookup == PathLookup::found;
}

// A fonty folder is there, whether or not it holds the font or can be read.
bool has_font_folder(const std::filesystem::path& working) {
    const ResolvedPath resolved = resolve_dos_path(working, font_dos_path);
    switch (resolved.lookup) {
        case PathLookup::found:
        case PathLookup::file_missing:
            return true;
        case PathLookup::folder_unreadable:
            // If the unreadable folder is the working folder itself, the walk failed before it
            // reached the font's folder, so nothing shows that there is one. A deeper path means
            // that folder was reached.
            return resolved.path != working;
        case PathLookup::folder_missing:
        case PathLookup::not_a_folder:
            return false;
    }
    return false;
}

// What to do about it, after the reason.
std::string remedy(const FileFailure& failure, const FontAdvice& advice) {
    switch (failure.problem) {
        case FileProblem::no_folder:
        case FileProblem::no_file:
            return font_mend(FontMend::make, failure.path, advice);
        case FileProblem::not_a_folder:
        case FileProblem::not_a_file:
            return font_mend(FontMend::make_aside, failure.path, advice);
        case FileProblem::unreadable:
        case FileProblem::read_error:
            return font_mend(FontMend::remake, failure.path, advice);
        // No font maker command is offered for an unreadable folder, which leaves font_remedy with
        // the built font's hint, if there is one.
        case FileProblem::folder_unreadable:
            break;
    }
    return "";
}

std::string built_font_hint(const FontAdvice& advice) {
    if (!advice.built_folder) return "";
    return "--folder " + command_word(utf8_of(*advice.built_folder)) + " " +
           std::string(built_font_words());
}

}  // namespace

std::filesystem::path font_folder(const std::filesystem::path& working,
                                  const std::optional<std::filesystem::path>& programs) {
    if (has_font_folder(working) || !programs) return working;
    const auto installed = (*programs / installed_data_from_programs).lexically_normal();
    // With the font in neither place the answer is the working folder, so that is where it is then
    // looked for.
    return has_font(installed) ? installed : working;
}

FontAdvice font_advice(const std::optional<std::filesystem::path>& programs) {
    FontAdvice advice;
    if (!programs) return advice;
    std::error_code error;
    const auto maker = *programs / (std::string(font_maker_name) + program_file_suffix);
    // When the maker is not there, or the check fails, advice.maker keeps its default, the bare
    // command name.
    if (std::filesystem::is_regular_file(maker, error)) advice.maker = command_word(utf8_of(maker));
    // Written as a user would write it: no "." or ".." in it, and no separator at its end.
    auto built = (*programs / built_data_from_programs).lexically_normal();
    // lexically_normal keeps a separator at the end: "/b/data/" has no filename, and its parent
    // path is "/b/data".
    if (!built.has_filename()) built = built.parent_path();
    if (has_font(built)) advice.built_folder = built;
    return advice;
}

std::string font_remedy(const FileFailure& failure, const FontAdvice& advice) {
    const std::string make = remedy(failure, advice);
    const std::string built = built_font_hint(advice);
    // At least one of the two is empty here, so joining them gives the other, or nothing, without
    // a stray ", or ".
    if (make.empty() || built.empty()) return make + built;
    return make + ", or " + built;
}

std::string font_failure_line(std::string_view program, const FileFailure& failure,
                              const FontAdvice& advice) {
    std::string line = std::string(program) + ": cannot read the font " + utf8_of(failure.path) +
                       ": " + failure.reason;
    const std::string mend = font_remedy(failure, advice);
    if (!mend.empty()) line += "; " + mend;
    return line;
}

// A short read is not a failure and carries no FileProblem to choose a mend by, so remake_whole is
// passed directly.
std::string short_font_line(std::string_view program, const ShortRead& read,
                            const FontAdvice& advice) {
    return std::string(program) + ": the font " + utf8_of(read.path) + " has " +
           std::to_string(read.got_bytes) + " of its " + std::to_string(read.asked_bytes) +
           " bytes: characters past its end are drawn empty; " +
           font_mend(FontMend::remake_whole, read.path, advice);
}

}  // namespace platform
