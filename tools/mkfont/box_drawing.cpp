#include "tools/mkfont/box_drawing.h"

#include <array>

namespace mkfont {
namespace {

enum class Line { single, double_ };

// Which of the cell's four edges the character's lines reach.
struct Arms {
    char32_t character;
    Line line;
    bool up, down, left, right;
};

constexpr std::array<Arms, 22> box_characters = {{
    {U'─', Line::single, false, false, true, true},
    {U'│', Line::single, true, true, false, false},
    {U'┌', Line::single, false, true, false, true},
    {U'┐', Line::single, false, true, true, false},
    {U'└', Line::single, true, false, false, true},
    {U'┘', Line::single, true, false, true, false},
    {U'├', Line::single, true, true, false, true},
    {U'┤', Line::single, true, true, true, false},
    {U'┬', Line::single, false, true, true, true},
    {U'┴', Line::single, true, false, true, true},
    {U'┼', Line::single, true, true, true, true},
    {U'═', Line::double_, false, false, true, true},
    {U'║', Line::double_, true, true, false, false},
    {U'╔', Line::double_, false, true, false, true},
    {U'╗', Line::double_, false, true, true, false},
    {U'╚', Line::double_, true, false, false, true},
    {U'╝', Line::double_, true, false, true, false},
    {U'╠', Line::double_, true, true, false, true},
    {U'╣', Line::double_, true, true, true, false},
    {U'╦', Line::double_, false, true, true, true},
    {U'╩', Line::double_, true, false, true, true},
    {U'╬', Line::double_, true, true, true, true},
}};

constexpr int cell_width = 8;
// A single vertical line is two pixels wide, as in the PC's own fonts, so that drawn lines
// meet the font's; a single horizontal line is one row, the cell's middle one.
constexpr int vertical_line_first_column = 3;
constexpr int vertical_line_last_column = 4;
// Doubled lines stand either side of where the single line runs.
constexpr int double_vertical_first_column = 2;
constexpr int double_vertical_last_column = 5;

std::uint8_t column_bit(int column) {
    return static_cast<std::uint8_t>(0x80 >> column);
}

std::vector<std::uint8_t> single_lines(const Arms& arms, int rows) {
    std::vector<std::uint8_t> glyph(rows, 0);
    const int middle = rows / 2;
    const std::uint8_t vertical =
        column_bit(vertical_line_first_column) | column_bit(vertical_line_last_column);
    for (int row = 0; row < rows; ++row)
        if ((arms.up && row <= middle) || (arms.down && row >= middle)) glyph[row] |= vertical;
    for (int column = 0; column < cell_width; ++column)
        if ((arms.left && column <= vertical_line_last_column) ||
            (arms.right && column >= vertical_line_first_column))
            glyph[middle] |= column_bit(column);
    return glyph;
}

// Doubled lines are the outline of a broad band along each arm: a pixel of the band is drawn
// where a neighbour lies outside it. The band goes on past the cell's edges, so that lines
// run on into the next cell rather than closing there.
std::vector<std::uint8_t> double_lines(const Arms& arms, int rows) {
    const int middle = rows / 2;
    const int band_top = middle - 1;
    const int band_bottom = middle + 1;
    auto in_band = [&](int row, int column) {
        const bool across = row >= band_top && row <= band_bottom;
        const bool along =
            column >= double_vertical_first_column && column <= double_vertical_last_column;
        return (across && along) || (arms.up && along && row <= band_bottom) ||
               (arms.down && along && row >= band_top) ||
               (arms.left && across && column <= double_vertical_last_column) ||
               (arms.right && across && column >= double_vertical_first_column);
    };
    std::vector<std::uint8_t> glyph(rows, 0);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < cell_width; ++column) {
            if (!in_band(row, column)) continue;
            bool edge = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) edge |= !in_band(row + dr, column + dc);
            if (edge) glyph[row] |= column_bit(column);
        }
    return glyph;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> box_drawing_rows(char32_t character, int rows) {
    for (const Arms& arms : box_characters)
        if (arms.character == character)
            return arms.line == Line::single ? single_lines(arms, rows) : double_lines(arms, rows);
    return std::nullopt;
}

}  // namespace mkfont
