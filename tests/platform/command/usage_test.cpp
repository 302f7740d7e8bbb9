// The options part of a usage, written from an option table: names and value on the left,
// the help wrapped beside them, never past the usage's width.
#include "platform/command/usage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Usage, EachOptionIsWrittenWithItsNamesAndValueAndItsHelpBesideThem) {
    const OptionName table[] = {
        {"help", 'h', TakesValue::no, "", "this text"},
        {"scale", '\0', TakesValue::yes, "N", "the size"},
        // Names too long to leave two spaces before the help have it on the next line.
        {"display-font-source", '\0', TakesValue::yes, "FILE.cpp", "write the source"},
        {"folder", '\0', TakesValue::yes, "DIR", "read there"},
        // A value name is written only for an option that takes a value.
        {"window", '\0', TakesValue::no, "IGNORED", "in a window"},
    };
    EXPECT_EQ(options_text(table, 14),
              "  -h, --help  this text\n"
              "  --scale N   the size\n"
              "  --display-font-source FILE.cpp\n"
              "              write the source\n"
              "  --folder DIR\n"
              "              read there\n"
              "  --window    in a window\n");
}

TEST(Usage, HelpIsWrappedAtSpacesWithinTheWidthEachLineBelowTheFirstIndented) {
    std::string help;
    for (int word = 0; word < 60; ++word) help += "word" + std::to_string(word) + " ";
    const OptionName table[] = {{"folder", '\0', TakesValue::yes, "DIR", help}};
    const auto lines = lines_of(options_text(table, 19));
    ASSERT_GT(lines.size(), 3u);
    std::string rejoined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), usage_width) << lines[i];
        EXPECT_EQ(lines[i].substr(0, 19), i == 0 ? "  --folder DIR     " : std::string(19, ' '));
        // Each line full: the next word would not have fitted.
        if (i + 1 < lines.size()) {
            const std::string next = lines[i + 1].substr(19, lines[i + 1].find(' ', 19) - 19);
            EXPECT_GT(lines[i].size() + 1 + next.size(), usage_width) << lines[i];
        }
        rejoined += (i ? " " : "") + lines[i].substr(19);
    }
    EXPECT_EQ(rejoined + " ", help) << "every word, in order, once";
}

TEST(Usage, AWordLongerThanALineStandsOnALineOfItsOwn) {
    const std::string path = "/" + std::string(100, 'p');
    EXPECT_EQ(wrapped("read " + path + " now", 0, 2), "read\n  " + path + "\n  now");
}

}  // namespace
}  // namespace platform
