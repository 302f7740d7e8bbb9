#pragma once
// The adapter's four bit planes of 64 KiB, the read latches, and a record of which scan
// lines changed since the host last looked, so a host converts only what changed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/vga/packed_column.h"
#include "platform/vga/video_mode.h"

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
    // One column of eight bytes in each plane, a scan line apart, top first: the same as a
    // set_byte of each. Inline, as the glyph blitter's stores.
    using PlaneColumns = std::array<PackedColumn, plane_count>;
    void set_columns(std::uint16_t offset, const PlaneColumns& columns) {
        if (offset > last_unwrapped_column) [[unlikely]] {
            set_wrapping_columns(offset, columns);
            return;
        }
        for (int p = 0; p < plane_count; ++p) store_column(planes_[p].data() + offset, columns[p]);
        const std::size_t first_line = offset / bytes_per_line;
        if (first_line + packed_column_bytes <= max_scan_lines) [[likely]] {
            // One store marks the column's eight lines.
            std::memcpy(&dirty_lines_[first_line], &eight_marks, sizeof eight_marks);
            any_dirty_ = true;
            return;
        }
        mark_lines(first_line, packed_column_bytes);
    }
    const Plane& plane(int index) const { return planes_[index]; }

    std::uint8_t latch(int plane) const { return latches_[plane]; }
    void load_latches(std::uint16_t offset);

    void clear();

    bool any_dirty() const { return any_dirty_; }
    bool line_dirty(int line) const { return dirty_lines_[line]; }
    void mark_all_dirty();
    void clear_dirty();

  private:
    static constexpr std::uint64_t eight_marks = 0x0101010101010101;
    // The last offset whose column of eight ends inside the window.
    static constexpr std::uint16_t last_unwrapped_column =
        plane_size - 1 - (packed_column_bytes - 1) * bytes_per_line;

    // Two bytes at a time, which lets the compiler store both halves of a 16-bit register.
    static void store_column(std::uint8_t* top, PackedColumn bytes) {
        for (int pair = 0; pair < packed_column_bytes / 2; ++pair) {
            const auto two = static_cast<std::uint16_t>(bytes >> (16 * pair));
            top[2 * pair * bytes_per_line] = static_cast<std::uint8_t>(two);
            top[(2 * pair + 1) * bytes_per_line] = static_cast<std::uint8_t>(two >> 8);
        }
    }
    // Kept out of line, off the blitter's path.
    void set_wrapping_columns(std::uint16_t offset, const PlaneColumns& columns);

    void mark_lines(std::size_t first, std::size_t count) {
        const std::size_t end = std::min(first + count, std::size_t{max_scan_lines});
        if (first >= end) return;
        std::size_t line = first;
        // Eight at a time in one store: a glyph's column is eight lines.
        for (; line + sizeof eight_marks <= end; line += sizeof eight_marks)
            std::memcpy(&dirty_lines_[line], &eight_marks, sizeof eight_marks);
        for (; line < end; ++line) dirty_lines_[line] = true;
        any_dirty_ = true;
    }
    void mark_offset(std::uint16_t offset) {
        const int line = offset / bytes_per_line;
        if (line < max_scan_lines) {
            dirty_lines_[line] = true;
            any_dirty_ = true;
        }
    }

    std::array<Plane, plane_count> planes_{};
    std::array<std::uint8_t, plane_count> latches_{};
    // One flag a line rather than a bit: marking is then a plain store, with no read of the
    // word that the previous write of the same cell just changed.
    std::array<bool, max_scan_lines> dirty_lines_{};
    bool any_dirty_ = false;
};

}  // namespace platform
