#include "platform/vga/display_memory.h"

namespace platform {

void DisplayMemory::load_latches(std::uint16_t offset) {
    for (int p = 0; p < plane_count; ++p) latches_[p] = planes_[p][offset];
}

void DisplayMemory::set_wrapping_columns(std::uint16_t offset, const PlaneColumns& columns) {
    for (int line = 0; line < packed_column_bytes; ++line) {
        for (int p = 0; p < plane_count; ++p) set_byte(p, offset, column_byte(columns[p], line));
        offset = static_cast<std::uint16_t>(offset + bytes_per_line);
    }
}

void DisplayMemory::clear() {
    for (auto& plane : planes_) plane.fill(0);
    latches_.fill(0);
    mark_all_dirty();
}

void DisplayMemory::mark_all_dirty() {
    dirty_lines_.fill(true);
    any_dirty_ = true;
}

void DisplayMemory::clear_dirty() {
    dirty_lines_.fill(false);
    any_dirty_ = false;
}

}  // namespace platform
