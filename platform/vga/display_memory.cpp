/*
 * Resets display memory and keeps a record of changes for each reader, so one reader's clearing
 * leaves the other's marks standing.
 */
#include "platform/vga/display_memory.h"

namespace platform {

void DisplayMemory::clear() {
    memory_.fill({});
    latches_.fill(0);
    mark_all_dirty();
}

void DisplayMemory::mark_all_dirty() {
    dirty_lines_.fill(all_readers);
    any_dirty_ = all_readers;
    for (auto& lines : written_)
        for (WrittenBytes& line : lines) line.mark_all();
}

void DisplayMemory::clear_dirty(ChangeReader reader) {
    const auto kept = static_cast<std::uint8_t>(~reader_bit(reader));
    for (auto& line : dirty_lines_) line &= kept;
    // The summary bit must go too, since any_dirty answers from it alone.
    any_dirty_ &= kept;
    written_[static_cast<int>(reader)].fill({});
}

}  // namespace platform
