#pragma once
// The Graphics Controller in write mode 0 with no rotation and no set/reset: the Bit Mask
// says which bits of a written byte come from the CPU (the rest from the latches), and Read
// Map Select which plane a read returns.
#include <cstdint>

namespace platform {

inline constexpr std::uint16_t graphics_index_port = 0x3CE;
inline constexpr std::uint16_t graphics_data_port = 0x3CF;
inline constexpr std::uint8_t read_map_select_index = 4;
inline constexpr std::uint8_t bit_mask_index = 8;
inline constexpr std::uint8_t all_bits = 0xFF;

class GraphicsController {
  public:
    void select(std::uint8_t index) { index_ = index; }
    void write_data(std::uint8_t value) {
        if (index_ == bit_mask_index) {
            bit_mask_ = value;
        } else if (index_ == read_map_select_index) {
            read_map_ = value & read_map_bits;
        }
        // the other registers keep the write mode this adapter has
    }
    std::uint8_t index() const { return index_; }

    void set_bit_mask(std::uint8_t value) { bit_mask_ = value; }
    std::uint8_t bit_mask() const { return bit_mask_; }
    int read_map() const { return read_map_; }

  private:
    static constexpr std::uint8_t read_map_bits = 0x03;

    std::uint8_t index_ = 0;
    std::uint8_t bit_mask_ = all_bits;
    std::uint8_t read_map_ = 0;
};

}  // namespace platform
