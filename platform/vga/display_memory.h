#pragma once
// The adapter's four bit planes of 64 KiB, the read latches, and a record of which scan
// lines changed since the host last looked, so a host converts only what changed.
#include <array>
#include <bitset>
#include <cstdint>

namespace platform {

inline constexpr int plane_count = 4;
inline constexpr std::size_t plane_size = 65536;
inline constexpr int max_scan_lines = 480;

class DisplayMemory {
  public:
    using Plane = std::array<std::uint8_t, plane_size>;

    std::uint8_t byte(int plane, std::uint16_t offset) const { return planes_[plane][offset]; }
    void set_byte(int plane, std::uint16_t offset, std::uint8_t value) {
        planes_[plane][offset] = value;
        mark_offset(offset);
    }
    const Plane& plane(int index) const { return planes_[index]; }

    std::uint8_t latch(int plane) const { return latches_[plane]; }
    void load_latches(std::uint16_t offset);

    void clear();

    bool any_dirty() const { return any_dirty_; }
    bool line_dirty(int line) const { return dirty_lines_.test(line); }
    void mark_all_dirty();
    void clear_dirty();

  private:
    void mark_offset(std::uint16_t offset) {
        const int line = offset / 80;
        if (line < max_scan_lines) {
            dirty_lines_.set(line);
            any_dirty_ = true;
        }
    }

    std::array<Plane, plane_count> planes_{};
    std::array<std::uint8_t, plane_count> latches_{};
    std::bitset<max_scan_lines> dirty_lines_;
    bool any_dirty_ = false;
};

}  // namespace platform
