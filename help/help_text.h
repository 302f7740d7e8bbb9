#pragma once
// The help and exit screen's text: 23 lines printed with a line end, then the prompt.
#include <array>
#include <cstddef>
#include <string_view>

namespace help {

inline constexpr std::size_t help_line_count = 23;
inline constexpr int title_colour = 11;
inline constexpr int body_colour = 7;
inline constexpr int prompt_colour = 12;
inline constexpr int background_ega_blue = 1;

extern const std::array<std::string_view, help_line_count> help_lines;
extern const std::string_view help_prompt;

}  // namespace help
