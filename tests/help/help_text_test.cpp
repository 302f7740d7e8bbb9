/*
 * Checks the help page twice: as the bytes stored in help::help_lines and help::help_prompt, and
 * as text read back from the screen of a running program. Both are held against one UTF-8 listing,
 * which iconv turns into code page 852 for the byte comparison. A change to the page therefore has
 * to be made in the listing too, in the same line order.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "help/help_screen.h"
#include "platform/machine.h"
#include "platform/services/screen_text.h"
#include "tests/support/program_run.h"

namespace {

// The indent is stated apart from the text, so a space lost in both the listing and the program
// still shows.
struct ListedLine {
    std::string_view utf8;
    std::size_t leading_spaces;
};

// The help page as it reads in UTF-8; the program holds it as code page 852.
constexpr ListedLine listed_lines[] = {
    {"Program TRELUNAX Verze 1.00", 0},
    {"Princip:", 0},
    {"Program hledá náhodně pozice na obrazovce,", 0},
    {"spočte maximum z ascii kódů čtyř okolních znaků", 0},
    {"a doprostřed umístí znak s kódem o jedničku větším.", 0},
    {"Je-li maximum 255, umístí doprostřed znak s kódem 32 (mezera)", 0},
    {"a celý cyklus se opakuje.", 0},
    {"Ovládání:", 0},
    {"- = zpomalení", 0},
    {"+ = zrychlení", 0},
    {"Esc, F1 = ukončení programu a vyvolání nápovědy", 0},
    {"Enter = vstup do režimu psaní po obrazovce", 0},
    {"  Ovládání v režimu psaní po obrazovce:", 2},
    {"  šipky = pohyb nahoru, dolů, doprava, doleva", 2},
    {"  Home, End, PgUp, PgDn = skok do čtyř krajů obrazovky", 2},
    {"  Enter, Esc = ukončení režimu psaní po obrazovce", 2},
    {"  F1 = opakování naposledy zapsaného znaku, což je výhodné", 2},
    {"       u speciálních znaků vyvolávaných přes ALT+<ascii kód>", 7},
    {"  Insert = zapamatování aktuální pozice1 na obrazovce", 2},
    {"  Delete = vyplnění obdélníku od pozice1 do aktuální pozice", 2},
    {"           naposledy zapsaným znakem.", 11},
    {"  Psát po obrazovce je možno téměř všemi ostatními klávesami.", 2},
    {"Pozor: Program vyžaduje existenci souboru KAMENIC8.FON v podadresáři FONTY.", 0},
};
constexpr std::string_view listed_prompt = "Stiskněte cokoliv.";
constexpr std::size_t longest_line_characters = 75;

// iconv's code page 852 encoding; fails the test for a character it cannot encode.
std::string cp852_of(std::string_view utf8) {
    // iconv_open takes the target encoding first and the source second.
    const iconv_t converter = iconv_open("CP852", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv has no code page 852";
        return {};
    }
    std::string in(utf8);
    std::string out(in.size(), '\0');  // never longer than its UTF-8
    char* in_at = in.data();
    char* out_at = out.data();
    std::size_t in_left = in.size();
    std::size_t out_left = out.size();
    const std::size_t result = iconv(converter, &in_at, &in_left, &out_at, &out_left);
    // Saved before iconv_close, which may itself change errno.
    const int error = errno;
    iconv_close(converter);
    EXPECT_NE(result, static_cast<std::size_t>(-1)) << "iconv: errno " << error << " in " << utf8;
    EXPECT_EQ(in_left, 0u);
    // out_left is the unused rest of the buffer. For "šipky", 6 bytes of UTF-8 become 5, out_left
    // ends at 1 and the string is cut to 5.
    out.resize(out.size() - out_left);
    return out;
}

std::size_t leading_spaces_of(std::string_view bytes) {
    // For an empty line or one of spaces only, find_first_not_of returns npos, and the minimum
    // turns that into the line's length.
    return std::min(bytes.find_first_not_of(' '), bytes.size());
}

TEST(HelpText, EveryLineIsTheCodePage852EncodingOfTheListedText) {
    // Has to stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(help::help_lines.size(), std::size(listed_lines));
    for (std::size_t i = 0; i < help::help_lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const std::string_view bytes = help::help_lines[i];
        EXPECT_EQ(bytes, cp852_of(listed_lines[i].utf8));
        EXPECT_EQ(leading_spaces_of(bytes), listed_lines[i].leading_spaces);
        // Stops before back(), which is undefined on an empty view.
        ASSERT_FALSE(bytes.empty());
        EXPECT_NE(bytes.back(), ' ');
    }
    EXPECT_EQ(help::help_prompt, cp852_of(listed_prompt));
    EXPECT_EQ(leading_spaces_of(help::help_prompt), 0u);
    EXPECT_NE(help::help_prompt.back(), ' ');
}

TEST(HelpText, TheLongestLineHas75CharactersSoNoLineWraps) {
    std::size_t longest = 0;
    // Code page 852 uses one byte for each character, so size() counts columns. The page is 80
    // columns wide, which leaves 5 free after the longest line.
    for (const std::string_view line : help::help_lines) longest = std::max(longest, line.size());
    EXPECT_EQ(longest, longest_line_characters);
    EXPECT_LT(help::help_prompt.size(), longest_line_characters);
}

// The screen taken as text while the help screen waits reads as the page is listed: each
// line as shown, its leading spaces kept, the prompt last.
TEST(HelpText, TheScreenAsTextIsThePageAsShown) {
    testing_support::ProgramRun run;
    std::string text;
    // Both hooks must be set before run(). If the wait is never reached, text stays empty and the
    // final comparison fails.
    run.once_when(testing_support::in_help_wait,
                  [&text] { text = platform::screen_text(platform::machine()); });
    run.end_after_pass(3);
    run.run();
    std::string expected;
    for (const ListedLine& line : listed_lines) expected += std::string(line.utf8) + "\n";
    expected += std::string(listed_prompt) + "\n";
    EXPECT_EQ(text, expected);
}

}  // namespace
