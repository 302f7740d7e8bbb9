#pragma once
// The adapter's four bit planes of 64 KiB behind the memory window, held as the adapter's
// 32-bit wide memory holds them (each offset the four planes' bytes side by side, so a read
// loads all four latches at once and a host reads one word a group), the latches a read loads,
// and a record of which scan lines changed since the host last looked, so a host converts
// only what changed. Writes come only through the window, under the masks the registers set.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "platform/vga/video_mode.h"

namespace platform {

inline constexpr int plane_count = 4;
inline constexpr std::size_t plane_size = 65536;
inline constexpr int max_scan_lines = 480;

// Who looks at the changed scan lines: each keeps its own record and clears only that.
enum class ChangeReader : std::uint8_t { window, recorder };
inline constexpr int change_reader_count = 2;

// Byte columns of a scan line, a bit each: those written since a reader last looked, so that
// characters far apart on one line stay small changes apart, not one wide one.
class WrittenBytes {
  public:
    void mark(int column) {
        words_[column / word_bits] |= std::uint64_t{1} << (column % word_bits);
    }
    void mark_all() {
        for (int column = 0; column < bytes_per_line; ++column) mark(column);
    }
    WrittenBytes& operator|=(const WrittenBytes& other) {
        for (int word = 0; word < word_count; ++word) words_[word] |= other.words_[word];
        return *this;
    }
    bool any() const {
        return std::any_of(words_.begin(), words_.end(),
                           [](std::uint64_t bits) { return bits != 0; });
    }
    // visit(column) for each written byte, leftmost first.
    template <typename Visit>
    void for_each(Visit visit) const {
        for (int word = 0; word < word_count; ++word)
            for (std::uint64_t bits = words_[word]; bits != 0; bits &= bits - 1)
                visit(word * word_bits + std::countr_zero(bits));
    }
    // visit(first, end) for each run of adjacent written bytes first .. end - 1, leftmost
    // first.
    template <typename Visit>
    void for_each_run(Visit visit) const {
        int first = -1;
        int end = -1;
        for_each([&](int column) {
            if (column != end) {
                if (first >= 0) visit(first, end);
                first = column;
            }
            end = column + 1;
        });
        if (first >= 0) visit(first, end);
    }

  private:
    static constexpr int word_bits = 64;
    static constexpr int word_count = (bytes_per_line + word_bits - 1) / word_bits;
    std::array<std::uint64_t, word_count> words_{};
};

// The planes a write reaches, lowest first: the Map Mask as the write uses it.
struct EnabledPlanes {
    std::array<std::uint8_t, plane_count> planes{};
    int count = 0;
};

// The four planes' bytes at one offset, plane 0 first.
using PlaneBytes = std::array<std::uint8_t, plane_count>;

class DisplayMemory {
  public:
    // Each enabled plane takes the written byte where the Bit Mask has a one and its latch
    // elsewhere; the other planes keep what they hold. Inline: the glyph blitter writes 32
    // bytes a character.
    void write(std::uint16_t offset, std::uint8_t value, const EnabledPlanes& enabled,
               std::uint8_t bit_mask) {
        if (enabled.count == 0) return;
        for (int i = 0; i < enabled.count; ++i) {
            const int p = enabled.planes[i];
            memory_[offset][p] =
                static_cast<std::uint8_t>((value & bit_mask) | (latches_[p] & ~bit_mask));
        }
        mark_offset(offset);
    }
    // Loads all four latches and gives the byte of one plane.
    std::uint8_t read(std::uint16_t offset, int plane) {
        latches_ = memory_[offset];
        return latches_[plane];
    }

    // What the host and the drawing services look at: the planes as they stand, with no
    // effect on the latches.
    std::uint8_t byte(int plane, std::uint16_t offset) const { return memory_[offset][plane]; }
    const PlaneBytes& planes_at(std::uint16_t offset) const { return memory_[offset]; }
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
    const WrittenBytes& written_bytes(int line, ChangeReader reader = ChangeReader::window) const {
        return written_[static_cast<int>(reader)][line];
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
            for (auto& lines : written_) lines[line].mark(offset % bytes_per_line);
        }
    }

    std::array<PlaneBytes, plane_size> memory_{};
    PlaneBytes latches_{};
    std::array<std::uint8_t, max_scan_lines> dirty_lines_{};
    std::uint8_t any_dirty_ = 0;
    std::array<std::array<WrittenBytes, max_scan_lines>, change_reader_count> written_{};
};

}  // namespace platform
