#pragma once
// Where a program's font is looked for, and what a user is told when it cannot be read:
// the working folder's fonty folder first; an installed program with none there reads the
// font installed with it. The lines name the font maker beside the program, as a command
// that works when pasted into a shell.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/file_service.h"

namespace platform {

// The folder whose fonty/kamenic8.fon is read: the working folder when it has a fonty folder
// (in any case), else the data folder installed beside the programs in `programs` when that
// holds the font, else the working folder.
std::filesystem::path font_folder(const std::filesystem::path& working,
                                  const std::optional<std::filesystem::path>& programs);

// How to come by a font, for the lines below.
struct FontAdvice {
    // The command that makes one: the font maker's whole path where it is beside the program.
    std::string maker = "trelunax-mkfont";
    // A build's own data folder, holding the font it made, for --folder.
    std::optional<std::filesystem::path> built_folder;
};

FontAdvice font_advice(const std::optional<std::filesystem::path>& programs);

// What makes a font, or reads another, for this failure ("trelunax-mkfont --output F makes
// one"); empty when nothing here can.
std::string font_remedy(const FileFailure& failure, const FontAdvice& advice);

// One line: where the font was looked for, what was wrong, and what makes one.
std::string font_failure_line(std::string_view program, const FileFailure& failure,
                              const FontAdvice& advice);
// One line: the font is there but cut short, and what makes a whole one.
std::string short_font_line(std::string_view program, const ShortRead& read,
                            const FontAdvice& advice);

}  // namespace platform
