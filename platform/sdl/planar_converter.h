#pragma once
// Turns plane bytes into 0xAARRGGBB pixels through a palette, in blocks of four 8-pixel
// groups: one 32-bit word of each plane gives 32 pixels. On processors with AVX2 a block is
// a handful of vector instructions (pixel colour numbers by byte compares, the palette by
// byte shuffles); elsewhere two pixels at a time through a table.
#include <array>
#include <cstdint>

#include "platform/vga/display_memory.h"
#include "platform/vga/palette.h"

namespace platform::sdl {

inline constexpr int groups_per_block = 4;
inline constexpr int blocks_per_line = bytes_per_line / groups_per_block;
inline constexpr int pixels_per_group = 8;
inline constexpr int pixels_per_block = groups_per_block * pixels_per_group;

// Bit b chooses block b of a line (its groups 4b .. 4b + 3).
using BlockMask = std::uint32_t;
inline constexpr BlockMask all_blocks = (BlockMask{1} << blocks_per_line) - 1;

// A line's bytes in each plane.
using LinePlanes = std::array<const std::uint8_t*, plane_count>;
using KeptLinePlanes = std::array<std::uint8_t*, plane_count>;

// One bit for each 8-pixel group of a line: groups 0..63 in `low`, 64..79 in `high`.
struct LineGroups {
    static constexpr int low_count = 64;

    std::uint64_t low = 0;
    std::uint64_t high = 0;

    bool any() const { return (low | high) != 0; }
    LineGroups& operator|=(const LineGroups& other) {
        low |= other.low;
        high |= other.high;
        return *this;
    }
    // The first group from `group` on that is in (or with `in` false, not in) the set;
    // bytes_per_line when there is none.
    int next(int group, bool in) const;
    bool operator==(const LineGroups&) const = default;
};

// What changed in a line: its groups, and the blocks that hold them.
struct LineChanges {
    LineGroups groups;
    BlockMask blocks = 0;
};

class PlanarConverter {
  public:
    enum class Method { table, vector };
    static bool available(Method method);
    static Method fastest();

    explicit PlanarConverter(Method method = fastest()) : method_(method) {}

    void set_colours(const std::array<std::uint32_t, colour_count>& colours);

    // Copies a line of each plane into `kept`; returns the groups whose bytes differed.
    LineChanges take_line(const LinePlanes& now, const KeptLinePlanes& kept) const;

    // The chosen blocks of one line into `out`, the line's screen_width pixels.
    void convert_line(const LinePlanes& planes, BlockMask blocks, std::uint32_t* out) const;

  private:
    static constexpr int channels = 4;
    static constexpr int pair_count = colour_count * colour_count;
    static constexpr int lane_bytes = 16;

    Method method_;
    // Two neighbouring pixels, by colour numbers left + 16 * right.
    std::array<std::uint64_t, pair_count> pairs_{};
    // Byte c of each channel (blue, green, red, alpha) for colour c, twice: one copy a lane.
    alignas(2 * lane_bytes)
        std::array<std::array<std::uint8_t, 2 * lane_bytes>, channels> channel_bytes_{};
};

}  // namespace platform::sdl
