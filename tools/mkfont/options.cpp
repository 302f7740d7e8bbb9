/*
 * Turns the command line into the Options that make_font runs on, and builds the text shown for
 * --help. One table serves both: platform::read_arguments matches the arguments against it and
 * platform::options_text lists it. Parsing takes two steps: a loop records each given option with
 * a few flags, then the checks and defaults follow that need the whole command line. A bad
 * combination ends in a platform::UsageError, which main reports before a font is read or a file
 * is written.
 */
#include "tools/mkfont/options.h"

#include <cctype>
#include <string_view>

#include "platform/command/command_line.h"
#include "platform/command/usage.h"

namespace mkfont {
namespace {

// FONT, or FONT:CPnnn for a font without a Unicode table.
FallbackFont fallback_font(const std::string& argument) {
    // The last colon counts, so a path may hold earlier ones: dir:x/a.psf:CP852 splits into
    // dir:x/a.psf and CP852.
    const auto colon = argument.rfind(':');
    // There must be a path before the colon and at least three characters after it, room for CP
    // and one digit. For a.psf:CP852 the colon is at 5 and the size 11 exceeds 8; a.psf:CP has
    // size 8 and is not split. This also keeps the indexing below within code_page.
    if (colon != std::string::npos && colon > 0 && argument.size() > colon + 3) {
        const std::string code_page = argument.substr(colon + 1);
        const bool named = std::toupper(code_page[0]) == 'C' && std::toupper(code_page[1]) == 'P' &&
                           code_page.find_first_not_of("0123456789", 2) == std::string::npos;
        if (named) return {argument.substr(0, colon), code_page};
    }
    // A suffix of another form is not an error here: a.psf:CP85x is taken whole as the path. The
    // empty code page makes the reader pass no layout for the font.
    return {argument, {}};
}

}  // namespace

// The enumerators are indexes into option_names, so both must keep the same order: force is 6, and
// option_names[6] is the "force" row. A row added or moved in one alone would send options to the
// wrong case in parse_options.
enum Option : std::size_t {
    input,
    output,
    display_font_source,
    kept_font_source,
    fallback,
    no_fallback,
    force,
    verbose,
    help,
    version
};
// The table --help is written from, in the order it lists them.
const platform::OptionName option_names[] = {
    {"input", 'i', platform::TakesValue::yes, "FONT",
     std::string("the console font (default ") + default_font_file_input + ", or " +
         default_display_font_input + " with --display-font-source)"},
    {"output", 'o', platform::TakesValue::yes, "FILE",
     std::string("where to write (default ") + default_font_file_output +
         ", below the working folder)"},
    {"display-font-source", '\0', platform::TakesValue::yes, "FILE.cpp",
     "write the display's 8 x 14 font as C++ source instead"},
    {"kept-font-source", '\0', platform::TakesValue::yes, "FILE.cpp",
     "write the font the tool keeps as C++ source instead"},
    {"fallback", '\0', platform::TakesValue::yes, "FONT[:CPnnn]",
     std::string("take what the font lacks from FONT, in turn when given again; :CPnnn for a "
                 "font without a Unicode table, laid out in that code page (default ") +
         default_fallback_font + ":" + default_fallback_code_page + ")"},
    {"no-fallback", '\0', platform::TakesValue::no, "", "take glyphs from the input font alone"},
    {"force", 'f', platform::TakesValue::no, "",
     "replace an existing output file; use a font that lacks letters"},
    {"verbose", 'v', platform::TakesValue::no, "",
     "list the characters taken from the fallback fonts or drawn"},
    {"help", 'h', platform::TakesValue::no, "", "this text"},
    {"version", '\0', platform::TakesValue::no, "", "the version"},
};
constexpr std::size_t help_column = 22;

Options parse_options(std::span<const char* const> arguments) {
    const platform::GivenArguments given = platform::read_arguments(option_names, arguments);
    if (!given.operands.empty())
        throw platform::UsageError("unexpected argument " + given.operands.front());
    Options options;
    bool output_given = false;
    const char* source_option = nullptr;
    bool fallbacks_given = false;
    for (const auto& [option, value] : given.options) {
        // An empty value, as in --output "", is stopped here; the cases below would otherwise
        // record it as a path the user chose and hold back the default.
        if (option_names[option].value == platform::TakesValue::yes && value.empty())
            throw platform::UsageError(std::string("--") + option_names[option].long_name +
                                       " needs a path");
        switch (static_cast<Option>(option)) {
            case input:
                options.input = value;
                options.input_is_default = false;
                break;
            case output:
                options.output = value;
                output_given = true;
                break;
            case display_font_source:
            case kept_font_source:
                // Compares the text of the names, so repeating the same source option is accepted
                // and the later path replaces the earlier one; only mixing the two is refused.
                if (source_option &&
                    std::string_view(source_option) != option_names[option].long_name)
                    throw platform::UsageError(
                        "--display-font-source and --kept-font-source are two products; give one");
                options.output = value;
                source_option = option_names[option].long_name;
                options.product = option == display_font_source ? Product::display_font_source
                                                                : Product::kept_font_source;
                break;
            case fallback:
                // The first --fallback starts the list afresh and later ones append to it, which
                // gives the order in which the fonts are tried.
                if (!fallbacks_given) options.fallbacks.clear();
                options.fallbacks.push_back(fallback_font(value));
                fallbacks_given = true;
                break;
            case no_fallback:
                // Drops the fallbacks given so far, but a --fallback after it still adds its font,
                // since the flag is already set and the list is not cleared again.
                options.fallbacks.clear();
                fallbacks_given = true;
                break;
            case force:
                // One option lifts two refusals in make_font: that of an existing output file and
                // that of an input font lacking letters.
                options.overwrite = Overwrite::allowed;
                options.lacking_letters = LackingLetters::accept;
                break;
            case verbose:
                options.verbose = true;
                break;
            case help:
                // Parsing goes on after --help and --version, so a wrong combination beside them
                // still throws; main looks at these flags only once the Options are returned.
                options.show_usage = true;
                break;
            case version:
                options.show_version = true;
                break;
        }
    }
    // Tested after the loop so that the order of the two options does not matter.
    if (output_given && source_option)
        throw platform::UsageError(std::string("--output and --") + source_option +
                                   " name the same file; give one");
    // The sources keep the input font's glyphs alone: they are committed, and a fallback's
    // licence would come with its glyphs.
    if (source_option && fallbacks_given)
        throw platform::UsageError(std::string("--fallback and --no-fallback are for the font "
                                               "file, not --") +
                                   source_option);
    // Decides how an unusable fallback is treated: a default one is only noted and skipped, while
    // one the user named makes the run a Refusal.
    options.fallbacks_are_default = !fallbacks_given;
    // The default is held back for the source products because make_font also goes through
    // options.fallbacks for the kept font's source, and would take glyphs from it.
    if (!fallbacks_given && !source_option)
        options.fallbacks = {{default_fallback_font, default_fallback_code_page}};
    // The default input depends on the product, which is known only once all options are read.
    // input_is_default stays true here, and that is what lets make_font use the kept font when
    // this path does not exist; the same path given with --input does not allow it.
    if (options.input_is_default)
        options.input = options.product == Product::display_font_source ? default_display_font_input
                                                                        : default_font_file_input;
    // A source option has already put its own path in options.output, which this default must not
    // overwrite.
    if (!output_given && !source_option) options.output = default_font_file_output;
    return options;
}

// The synopsis and the prose are written by hand, while the option list comes from option_names; a
// new option shows up in the list by itself but has to be added to the synopsis here. The exit
// statuses named at the end must agree with the constants in main.cpp.
std::string usage_text() {
    return "Usage: trelunax-mkfont [--input FONT] [--output FILE] [--fallback FONT]...\n"
           "                       [--no-fallback] [--force] [--verbose]\n"
           "       trelunax-mkfont --display-font-source FILE.cpp [--input FONT] [--force]\n"
           "       trelunax-mkfont --kept-font-source FILE.cpp [--input FONT] [--force]\n"
           "       trelunax-mkfont --help | --version\n"
           "\n" +
           platform::wrapped(
               "Makes the font file TRELUNAX reads (256 records of 16 bytes: 8 glyph rows, then "
               "8 zero bytes) from a console font: PSF 1 or PSF 2, gzip-compressed or not, 8 "
               "pixels wide and 8 high, with a Unicode table. Each character of code page 852 "
               "goes to its code; codes 1..31 and 127 get the PC's graphic symbols. In the font "
               "file a character takes only a glyph of its own, not one the font gives another "
               "character too (as Linux console fonts give the double box lines the single "
               "ones'): where the font has none, it comes from the fallback fonts in turn, and "
               "box-drawing characters none of them has are drawn. A font that lacks letters of "
               "code page 852 is refused. Where the default console font is not installed, the "
               "font file is the font kept in the tool, made from it the same way without "
               "fallback fonts.",
               0, 0) +
           "\n\n" + platform::options_text(option_names, help_column) + "\n" +
           platform::wrapped(
               "Exit status: 0 written, 2 refused (unusable font, output exists, "
               "bad arguments), 1 the output could not be written.",
               0, 0) +
           "\n";
}

}  // namespace mkfont
