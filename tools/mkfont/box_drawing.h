#pragma once
// Box-drawing characters drawn by rule, for fonts that lack them or fold the double lines
// onto the single ones.
#include <cstdint>
#include <optional>
#include <vector>

namespace mkfont {

// The 8-pixel-wide rows of `character` in a cell `rows` high when it is one of the box-drawing
// characters whose lines are all single or all double; nothing for any other character.
std::optional<std::vector<std::uint8_t>> box_drawing_rows(char32_t character, int rows);

}  // namespace mkfont
