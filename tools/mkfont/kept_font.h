#pragma once
// The font file's glyphs, kept in the tool for systems without the console font it is made
// from by default: made once from that font alone, which is in the public domain, so that the
// tool carries no glyph under another licence; the double box lines it lacks are drawn.
#include <array>
#include <cstdint>

namespace mkfont {

inline constexpr int kept_glyph_rows = 8;

using KeptFont = std::array<std::array<std::uint8_t, kept_glyph_rows>, 256>;

extern const KeptFont kept_font;

}  // namespace mkfont
