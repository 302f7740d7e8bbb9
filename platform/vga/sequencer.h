#pragma once
// The Sequencer: of its registers only the Map Mask matters here, which picks the planes a
// write through the memory window reaches. Each Map Mask write works out that list of planes
// once, so a write then touches the enabled planes and no others.
#include <array>
#include <cstdint>

#include "platform/vga/display_memory.h"

namespace platform {

inline constexpr std::uint16_t sequencer_index_port = 0x3C4;
inline constexpr std::uint16_t sequencer_data_port = 0x3C5;
inline constexpr std::uint8_t map_mask_index = 2;
inline constexpr std::uint8_t all_planes = 0x0F;

class Sequencer {
  public:
    Sequencer() { set_map_mask(all_planes); }

    void select(std::uint8_t index) { index_ = index; }
    void write_data(std::uint8_t value) {
        if (index_ == map_mask_index) set_map_mask(value);  // the others change no pixel
    }
    std::uint8_t index() const { return index_; }

    // Bits 4 to 7 name no plane and are kept only as written.
    void set_map_mask(std::uint8_t value) {
        map_mask_ = value;
        enabled_ = expanded[value & all_planes];
    }
    std::uint8_t map_mask() const { return map_mask_; }
    const EnabledPlanes& enabled_planes() const { return enabled_; }

  private:
    static constexpr std::array<EnabledPlanes, 16> expanded = [] {
        std::array<EnabledPlanes, 16> table{};
        for (unsigned mask = 0; mask < table.size(); ++mask)
            for (int p = 0; p < plane_count; ++p)
                if (mask & (1u << p)) table[mask].planes[table[mask].count++] = p;
        return table;
    }();

    std::uint8_t index_ = 0;
    std::uint8_t map_mask_ = all_planes;
    EnabledPlanes enabled_{};
};

}  // namespace platform
