// The names scripts and tapes give keys, both ways: every key string a keyboard can give has a
// name that reads back as that key.
#include "platform/keyboard/key_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using platform::key_from_name;
using platform::key_name;
using platform::KeyString;

TEST(KeyNames, NamesGiveTheirKeyStrings) {
    // The length 2 is needed for the extended keys: made from the literal alone, the string would
    // end at its leading zero and be empty. The byte after the zero is the scan code, so F1 and
    // ext:59 give one key, ';' being 59.
    const std::pair<const char*, std::string> cases[] = {
        {"a", "a"},
        {"!", "!"},
        {"~", "~"},
        {"Space", " "},
        {"Enter", "\r"},
        {"Esc", "\x1b"},
        {"Backspace", "\b"},
        {"Tab", "\t"},
        {"F1", std::string("\0;", 2)},
        {"F10", std::string("\0D", 2)},
        {"Up", std::string("\0H", 2)},
        {"Down", std::string("\0P", 2)},
        {"Left", std::string("\0K", 2)},
        {"Right", std::string("\0M", 2)},
        {"Home", std::string("\0G", 2)},
        {"End", std::string("\0O", 2)},
        {"PgUp", std::string("\0I", 2)},
        {"PgDn", std::string("\0Q", 2)},
        {"Insert", std::string("\0R", 2)},
        {"Delete", std::string("\0S", 2)},
        {"code:255", "\xFF"},
        {"code:0", std::string(1, '\0')},
        {"ext:59", std::string("\0;", 2)},
    };
    for (const auto& [name, key] : cases) {
        const auto parsed = key_from_name(name);
        ASSERT_TRUE(parsed) << name;
        EXPECT_EQ(*parsed, key) << name;
    }
    // Case counts, so esc fails where Esc is a name. A number must fill the rest of the name and
    // fit in one byte, which rules out 1x, -1 and 300; the bare space has to be spelled Space.
    for (const char* bad : {"", " ", "F11", "F0", "esc", "code:-1", "ext:300", "code:1x", "ab"})
        EXPECT_FALSE(key_from_name(bad)) << bad;
}

TEST(KeyNames, EveryKeyIsNamedSoThatItsNameReadsBackAsIt) {
    const std::pair<KeyString, const char*> named[] = {
        {"a", "a"},
        {" ", "Space"},
        {"\r", "Enter"},
        {std::string("\0;", 2), "F1"},
        {std::string("\0D", 2), "F10"},
        {std::string("\0E", 2), "ext:69"},
        {std::string("\0S", 2), "Delete"},
        {"\x9f", "code:159"},  // a Czech letter of code page 852
        {std::string(1, '\0'), "code:0"},
        {"\x7f", "code:127"},
    };
    for (const auto& [key, name] : named) EXPECT_EQ(key_name(key), name);
    for (int code = 0; code < 256; ++code) {
        // Both shapes are tried for each value, 512 keys in all. The parentheses make one
        // character taken once; the braces list two, a zero and the code, so code 0 gives one zero
        // byte and then two.
        for (const KeyString& key :
             {KeyString(1, static_cast<char>(code)), KeyString{'\0', static_cast<char>(code)}}) {
            const auto read_back = key_from_name(key_name(key));
            // Stops here, before an empty result would be dereferenced below.
            ASSERT_TRUE(read_back) << key_name(key);
            EXPECT_EQ(*read_back, key) << key_name(key);
        }
    }
}

}  // namespace
