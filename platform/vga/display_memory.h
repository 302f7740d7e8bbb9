#pragma once
// The adapter's four bit planes of 64 KiB behind the memory window, the latches a read loads,
// and a record of which scan lines changed since the host last looked, so a host converts
// only what changed. Writes come only through the window, under the masks the registers set.
#include <array>
#include <cstdint>

#include "platform/vga/video_mode.h"

namespace platform {

inline constexpr int plane_count = 4;
inline constexpr std::size_t plane_size = 65536;
inline constexpr int max_scan_lines = 480;

// Who looks at the changed scan lines: each keeps its own record and clears only that.
enum class ChangeReader : std::uint8_t { window, recorder };
inline constexpr int change_reader_count = 2;

// The bytes of a scan line written since a reader last looked: [first, end).
struct LineSpan {
    std::uint8_t first = bytes_per_line;
    std::uint8_t end = 0;
    bool empty() const { return first >= end; }
};

// The planes a write reaches, lowest first: the Map Mask as the write uses it.
struct EnabledPlanes {
    std::array<std::uint8_t, plane_count> planes{};
    int count = 0;
};

class DisplayMemory {
  public:
    using Plane = std::array<std::uint8_t, plane_size>;

    // Each enabled plane takes the written byte where the Bit Mask has a one and its latch
    // elsewhere; the other planes keep what they hold. Inline: the glyph blitter writes 32
    // bytes a character.
    void write(std::uint16_t offset, std::uint8_t value, const EnabledPlanes& enabled,
               std::uint8_t bit_mask) {
        if (enabled.count == 0) return;
        for (int i = 0; i < enabled.count; ++i) {
            const int p = enabled.planes[i];
            planes_[p][offset] =
                static_cast<std::uint8_t>((value & bit_mask) | (latches_[p] & ~bit_mask));
        }
        mark_offset(offset);
    }
    // Loads all four latches and gives the byte of one plane.
    std::uint8_t read(std::uint16_t offset, int plane) {
        for (int p = 0; p < plane_count; ++p) latches_[p] = planes_[p][offset];
        return latches_[plane];
    }

    // What the host and the drawing services look at: the planes as they stand, with no
    // effect on the latches.
    std::uint8_t byte(int plane, std::uint16_t offset) const { return planes_[plane][offset]; }
    const Plane& plane(int index) const { return planes_[index]; }
    std::uint8_t latch(int plane) const { return latches_[plane]; }

    // A mode set's reset: every plane and latch to zero, every line changed.
    void clear();

    bool any_dirty(ChangeReader reader = ChangeReader::window) const {
        return (any_dirty_ & reader_bit(reader)) != 0;
    }
    bool line_dirty(int line, ChangeReader reader = ChangeReader::window) const {
        return (dirty_lines_[line] & reader_bit(reader)) != 0;
    }
    // Where in a marked line the writes fell.
    LineSpan dirty_span(int line, ChangeReader reader = ChangeReader::window) const {
        return dirty_spans_[static_cast<int>(reader)][line];
    }
    void mark_all_dirty();
    void clear_dirty(ChangeReader reader = ChangeReader::window);

  private:
    // A line's mark has a bit for each reader; a write sets them all with one store.
    static constexpr std::uint8_t all_readers = 0xFF;
    static constexpr std::uint8_t reader_bit(ChangeReader reader) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(reader));
    }
    void mark_offset(std::uint16_t offset) {
        const int line = offset / bytes_per_line;
        if (line < max_scan_lines) {
            dirty_lines_[line] = all_readers;
            any_dirty_ = all_readers;
            const auto column = static_cast<std::uint8_t>(offset % bytes_per_line);
            for (auto& spans : dirty_spans_) {
                LineSpan& span = spans[line];
                if (column < span.first) span.first = column;
                if (column >= span.end) span.end = static_cast<std::uint8_t>(column + 1);
            }
        }
    }

    std::array<Plane, plane_count> planes_{};
    std::array<std::uint8_t, plane_count> latches_{};
    std::array<std::uint8_t, max_scan_lines> dirty_lines_{};
    std::uint8_t any_dirty_ = 0;
    std::array<std::array<LineSpan, max_scan_lines>, change_reader_count> dirty_spans_{};
};

}  // namespace platform
