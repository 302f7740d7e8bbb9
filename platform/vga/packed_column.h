#pragma once
// Eight bytes going down one column of a plane, a scan line apart, held in one word with the
// top byte lowest: a character's rows for one plane, computed and written at once.
#include <cstdint>

namespace platform {

using PackedColumn = std::uint64_t;

inline constexpr int packed_column_bytes = 8;

constexpr std::uint8_t column_byte(PackedColumn column, int index) {
    return static_cast<std::uint8_t>(column >> (8 * index));
}

}  // namespace platform
