// The page's JavaScript holds the values it shares with the C++ side in one module of its
// own; each agrees with the C++ constant it stands for, and none goes unchecked.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "platform/failure.h"
#include "platform/image/frame_pixels.h"
#include "platform/live/replay_steering.h"
#include "platform/services.h"
#include "platform/tape/script.h"
#include "platform/vga/display_memory.h"
#include "platform/vga/video_mode.h"
#include "platform/web/page_keys.h"
#include "platform/web/page_picture.h"
#include "state/program_state.h"

namespace platform::web {
namespace {

// Each `export const name = value;` of the module, its value as written.
std::map<std::string, std::string> exported_values(const std::string& file) {
    // A file that does not open is reported with its name, but the run goes on: the source is then
    // empty, the map too, and the comparison in the test fails as well.
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    // The value runs to the first semicolon and is kept as it is written, quotes included, so a
    // string value with a semicolon in it would be cut short. \s* also matches line breaks, so a
    // value on the line after its name is found.
    const std::regex exported(R"(export\s+const\s+(\w+)\s*=\s*([^;]+);)");
    std::map<std::string, std::string> values;
    // The iterator refers to the text and the expression without copying them, which is why both
    // are named locals that outlive the loop. A name exported twice keeps its later value.
    for (auto it = std::sregex_iterator(source.begin(), source.end(), exported);
         it != std::sregex_iterator(); ++it)
        values[(*it)[1]] = (*it)[2];
    return values;
}

// Single quotes, since values are compared as source text: the same string in double quotes in the
// module would not match. Nothing is escaped.
std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string replay_command(live::ReplayCommand command) {
    return std::to_string(static_cast<int>(command));
}

TEST(SharedConstants, ThePagesValuesAreTheProgramsOwn) {
    const std::string_view font = font_dos_path;
    // The path is split at its first backslash, which goes to neither part. Without one, separator
    // + 1 would wrap to 0 and the name would be the whole path, so the test stops here.
    const std::size_t separator = font.find('\\');
    ASSERT_NE(separator, std::string_view::npos);
    const std::map<std::string, std::string> expected = {
        {"screenWidth", std::to_string(screen_width)},
        {"maxLines", std::to_string(max_scan_lines)},
        {"textModeLines", std::to_string(mode_height(VideoMode::ega_640x350))},
        {"rgbaBytes", std::to_string(rgba_bytes)},
        {"savedWidth", std::to_string(saved_picture_width)},
        {"savedHeight", std::to_string(saved_picture_height)},
        {"fontFolder", quoted(font.substr(0, separator))},
        {"fontName", quoted(font.substr(separator + 1))},
        {"fontBytesRead", std::to_string(state::font_table_bytes)},
        {"fileNotFound", std::to_string(static_cast<int>(FailureNumber::file_not_found))},
        {"largestScriptBytes", std::to_string(tape::largest_script_bytes)},
        {"keyDown", std::to_string(key_down_event)},
        {"keyUp", std::to_string(key_up_event)},
        {"focusLost", std::to_string(focus_lost_event)},
        {"shiftHeld", std::to_string(shift_modifier)},
        {"ctrlHeld", std::to_string(ctrl_modifier)},
        {"altHeld", std::to_string(alt_modifier)},
        {"altGraphHeld", std::to_string(alt_graph_modifier)},
        {"replayPauseOrGoOn", replay_command(live::ReplayCommand::pause_or_go_on)},
        {"replayFaster", replay_command(live::ReplayCommand::faster)},
        {"replaySlower", replay_command(live::ReplayCommand::slower)},
        {"replayToEnd", replay_command(live::ReplayCommand::to_end)},
        {"replayHandOver", replay_command(live::ReplayCommand::hand_over)},
        {"fastestSpeed", std::to_string(live::fastest_speed)},
        {"replaySpeedSteps", std::to_string(live::replay_speeds.size())},
    };
    // Equality of the maps checks both ways: an export with no entry above fails just as an entry
    // with no export does.
    EXPECT_EQ(exported_values(TRELUNAX_SHARED_CONSTANTS_JS), expected);
}

}  // namespace
}  // namespace platform::web
