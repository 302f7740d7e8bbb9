// Whole runs of the program through the headless runner: into editor mode from the growing
// pattern, out again, and back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/font_fixture.h"

namespace {

// The exit status expected when the script's stop time ends the run, here after "stop 30", rather
// than the program itself.
constexpr int stopped_status = 124;

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of one cell of a state dump, row and column counted across the border ring.
int dump_cell(const std::string& dump, int row, int column) {
    // Numbers before the cells, such as the cursor's, must not be counted. The quoted name is 7
    // characters long, so adding 8 also passes the one after it. A dump without cells gives -1000,
    // which fails the comparison.
    const std::size_t cells = dump.find("\"cells\"");
    if (cells == std::string::npos) return -1000;
    std::istringstream numbers(dump.substr(cells + 8));
    std::vector<int> values;
    // Brackets and commas only separate the numbers. A minus or digit is put back so that the
    // whole number, with its sign, is read from its first character.
    for (char c; numbers >> c;) {
        if (c == '-' || (c >= '0' && c <= '9')) {
            numbers.putback(c);
            int value = 0;
            numbers >> value;
            values.push_back(value);
        }
    }
    // A row holds 80 columns and a border cell at both ends, so row 30, column 40 is at 30 * 82 +
    // 40 = 2500.
    const std::size_t at = static_cast<std::size_t>(row * 82 + column);
    return at < values.size() ? values[at] : -1000;
}

struct ScriptRun {
    int status;
    std::string events;
};

ScriptRun run_script(const testing_support::TempFolder& folder, const std::string& script) {
    folder.write_file("fonty/kamenic8.fon", testing_support::patterned_font());
    std::ofstream(folder.path() / "script.txt") << script;
    // The program starts inside the folder, because the font, script and dumps are named relative
    // to it.
    const std::string command = "cd " + testing_support::shell_quoted(folder.path()) + " && " +
                                testing_support::shell_quoted(TRELUNAX_HEADLESS) +
                                " script.txt > events.jsonl";
    const int status = std::system(command.c_str());
    // A run ended by a signal has no exit status; -1 keeps it from matching an expected one.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            read_text(folder.path() / "events.jsonl")};
}

TEST(EditorScript, Code255TypedInEditorModeGrowsOnAndTheCursorIsKeptForTheNextVisit) {
    const testing_support::TempFolder folder;
    const ScriptRun run = run_script(folder, R"(stop 30
pass 1 key Enter
at 1 key code:255
at 1.1 key code:255
at 1.2 key code:255
at 1.4 dump in_editor.json
at 1.5 key Esc
at 20 dump growing.json
at 29 key Enter
at 29.5 dump again.json
)");
    EXPECT_EQ(run.status, stopped_status);
    EXPECT_NE(run.events.find("\"event\":\"stopped\""), std::string::npos);
    EXPECT_EQ(run.events.find("640x350"), std::string::npos) << "left for the help screen";

    const std::string in_editor = read_text(folder.path() / "in_editor.json");
    EXPECT_NE(in_editor.find("\"activity\": \"editor\""), std::string::npos);
    EXPECT_NE(in_editor.find("\"cursor\": [30, 43]"), std::string::npos);
    EXPECT_NE(in_editor.find("\"last\": 255"), std::string::npos);
    // Code 255 is stored as 255 - 32 = 223. Three of them from column 40 fill 40 to 42 and leave
    // the cursor at 43.
    for (int column = 40; column <= 42; ++column) EXPECT_EQ(dump_cell(in_editor, 30, column), 223);

    const std::string growing = read_text(folder.path() / "growing.json");
    EXPECT_NE(growing.find("\"activity\": \"growing\""), std::string::npos);

    const std::string again = read_text(folder.path() / "again.json");
    EXPECT_NE(again.find("\"activity\": \"editor\""), std::string::npos);
    EXPECT_NE(again.find("\"cursor\": [30, 43]"), std::string::npos);
    EXPECT_NE(again.find("\"position1\": [30, 40]"), std::string::npos);
    // The cursor and position1 outlast the visit, but the character typed last does not.
    EXPECT_NE(again.find("\"last\": null"), std::string::npos);
}

}  // namespace
