#include "platform/vga/display_memory.h"

namespace platform {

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
