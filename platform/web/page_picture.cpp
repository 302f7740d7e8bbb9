#include "platform/web/page_picture.h"

#include <cstring>

#include "platform/image/frame_pixels.h"

namespace platform::web {
namespace {

// 0xAARRGGBB as a word whose bytes in memory are R, G, B, A.
std::uint32_t rgba_word(std::uint32_t argb) {
    const std::uint8_t bytes[rgba_bytes] = {
        static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
        static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace

const std::vector<LineRun>& PagePicture::update(VgaAdapter& adapter) {
    runs_.clear();
    std::array<std::uint32_t, colour_count> colours = argb_palette(adapter.palette());
    for (auto& colour : colours) colour = rgba_word(colour);
    DisplayMemory& memory = adapter.memory();
    const bool all = !converted_ || adapter.mode() != mode_ || colours != colours_;
    mode_ = adapter.mode();
    height_ = adapter.height();
    colours_ = colours;
    converted_ = true;
    if (!all && !memory.any_dirty()) return runs_;
    for (int line = 0; line < height_; ++line) {
        if (!all && !memory.line_dirty(line)) continue;
        convert_line(adapter, line);
        if (!runs_.empty() && runs_.back().first + runs_.back().count == line) {
            ++runs_.back().count;
        } else {
            runs_.push_back({line, 1});
        }
    }
    memory.clear_dirty();
    return runs_;
}

// The converter only looks colours up, so a table of RGBA words makes RGBA pixels.
void PagePicture::convert_line(const VgaAdapter& adapter, int line) {
    auto* out = reinterpret_cast<std::uint32_t*>(rgba_.data() +
                                                 std::size_t{screen_width} * line * rgba_bytes);
    convert_line_argb(adapter, line, colours_, out);
}

}  // namespace platform::web
