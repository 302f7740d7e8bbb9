#include "platform/vga/display_memory.h"

namespace platform {

void DisplayMemory::clear() {
    for (auto& plane : planes_) plane.fill(0);
    latches_.fill(0);
    mark_all_dirty();
}

void DisplayMemory::mark_all_dirty() {
    dirty_lines_.fill(all_readers);
    any_dirty_ = all_readers;
    for (auto& spans : dirty_spans_) spans.fill({0, bytes_per_line});
}

void DisplayMemory::clear_dirty(ChangeReader reader) {
    const auto kept = static_cast<std::uint8_t>(~reader_bit(reader));
    for (auto& line : dirty_lines_) line &= kept;
    any_dirty_ &= kept;
    dirty_spans_[static_cast<int>(reader)].fill({});
}

}  // namespace platform
