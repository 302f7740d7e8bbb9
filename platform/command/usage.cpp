#include "platform/command/usage.h"

namespace platform {

std::string option_synopsis(const OptionName& option) {
    std::string written = "  ";
    if (option.short_name) written += std::string("-") + option.short_name + ", ";
    written += std::string("--") + option.long_name;
    if (option.value == TakesValue::yes) written += std::string(" ") + option.value_name;
    return written;
}

// Words are broken at spaces only; a word longer than a line stands on its own.
std::string wrapped(std::string_view text, std::size_t first_column, std::size_t indent) {
    std::string out;
    std::size_t column = first_column;
    bool line_empty = true;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        if (!line_empty && column + 1 + word.size() > usage_width) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            line_empty = true;
        }
        if (!line_empty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        line_empty = false;
    }
    return out;
}

std::string options_text(std::span<const OptionName> options, std::size_t help_column) {
    // Two spaces at least part the names from the help, so that neither runs into the other.
    constexpr std::size_t min_gap = 2;
    std::string text;
    for (const OptionName& option : options) {
        const std::string names = option_synopsis(option);
        text += names;
        if (names.size() + min_gap > help_column) {
            text += "\n" + std::string(help_column, ' ');
        } else {
            text += std::string(help_column - names.size(), ' ');
        }
        text += wrapped(option.help, help_column, help_column) + "\n";
    }
    return text;
}

}  // namespace platform
