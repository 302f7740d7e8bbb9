#pragma once
// Test fixtures put bytes into single planes the way a program would: through the memory
// window with the Map Mask on that plane and every bit from the CPU, then the registers put
// back as they were.
#include <cstdint>

#include "platform/vga/vga_adapter.h"

namespace testing_support {

inline void store_plane_byte(platform::VgaAdapter& adapter, int plane, std::uint16_t offset,
                             std::uint8_t value) {
    const std::uint8_t map_mask = adapter.map_mask();
    const std::uint8_t bit_mask = adapter.bit_mask();
    adapter.out(platform::sequencer_index_port, platform::map_mask_index);
    adapter.out(platform::sequencer_data_port, static_cast<std::uint8_t>(1 << plane));
    adapter.out(platform::graphics_index_port, platform::bit_mask_index);
    adapter.out(platform::graphics_data_port, platform::all_bits);
    adapter.write(offset, value);
    adapter.out(platform::sequencer_data_port, map_mask);
    adapter.out(platform::graphics_data_port, bit_mask);
}

// Every byte of every plane from value(plane, offset).
template <typename ByteOf>
void fill_planes(platform::VgaAdapter& adapter, ByteOf value) {
    for (int p = 0; p < platform::plane_count; ++p)
        for (std::size_t o = 0; o < platform::plane_size; ++o) {
            const auto offset = static_cast<std::uint16_t>(o);
            store_plane_byte(adapter, p, offset, value(p, offset));
        }
}

}  // namespace testing_support
