#include "platform/record/gif_recording.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::record {
namespace {

constexpr int longest_delay_cs = 65535;
constexpr std::size_t picture_pixels = std::size_t{picture_width} * picture_height;

std::array<Rgb, colour_count> colours_of(const Palette& palette) {
    std::array<Rgb, colour_count> colours{};
    for (int c = 0; c < colour_count; ++c) colours[c] = palette.rgb(c);
    return colours;
}

Microseconds hundredths(Microseconds us) {
    return us / microseconds_per_cs;
}

// The first moment a frame after this one may be taken: two hundredths on, or up to four
// after a large frame, so that compressing frames costs at most about a quarter of the picture
// each hundredth.
Microseconds next_frame_at_us(Microseconds taken_us, std::size_t pixels) {
    const auto spacing_cs =
        std::clamp(static_cast<Microseconds>((pixels + pixels_per_cs - 1) / pixels_per_cs),
                   shortest_frame_cs, longest_frame_cs);
    return (hundredths(taken_us) + spacing_cs) * microseconds_per_cs;
}

}  // namespace

GifRecording::GifRecording(std::unique_ptr<GifWriter> writer, VgaAdapter& adapter,
                           Microseconds now_us)
    : writer_(std::move(writer)),
      next_frame_us_(next_frame_at_us(now_us, picture_pixels)),
      global_colours_(colours_of(adapter.palette())),
      colours_(global_colours_),
      mode_(adapter.mode()),
      shown_(std::size_t{bytes_per_line} * max_scan_lines) {
    writer_->start(global_colours_);
    pending_.at_us = now_us;
    compose(adapter, pending_);
    first_frame_taken_ = true;
}

void GifRecording::take_frame(VgaAdapter& adapter, Microseconds now_us) {
    next_.at_us = now_us;
    if (!compose(adapter, next_)) {
        // Looked at again at the next whole hundredth.
        next_frame_us_ = (hundredths(now_us) + 1) * microseconds_per_cs;
        return;
    }
    write_pending(now_us);
    std::swap(pending_, next_);
    next_frame_us_ = next_frame_at_us(now_us, pending_.pixels.size());
}

void GifRecording::observe_wait(VgaAdapter& adapter, Microseconds from_us, Microseconds until_us) {
    if (next_frame_us_ >= until_us) return;
    const Microseconds reads_before =
        (std::max(next_frame_us_ - from_us, Microseconds{0}) + key_read_cost_us - 1) /
        key_read_cost_us;
    const Microseconds read_us = from_us + reads_before * key_read_cost_us;
    if (read_us < until_us) take_frame(adapter, read_us);
}

std::filesystem::path GifRecording::finish(VgaAdapter& adapter, Microseconds now_us) {
    // The last change still gets its frame, as late as the shortest frame before it asks.
    next_.at_us = std::max(now_us, next_frame_us_);
    if (compose(adapter, next_)) {
        write_pending(next_.at_us);
        std::swap(pending_, next_);
    }
    write_pending(std::max(now_us, next_frame_at_us(pending_.at_us, 0)));
    const std::filesystem::path file = writer_->finish();
    writer_.reset();
    return file;
}

// The picture now against what the animation shows, into the frame and what is shown: false
// when nothing changed. A new mode or palette repaints everything; otherwise only the bytes
// written since the last look are looked at.
bool GifRecording::compose(VgaAdapter& adapter, Frame& frame) {
    DisplayMemory& memory = adapter.memory();
    const Colours colours = colours_of(adapter.palette());
    const bool repaint = !first_frame_taken_ || adapter.mode() != mode_ || colours != colours_;
    if (!repaint && !memory.any_dirty(ChangeReader::recorder)) return false;
    mode_ = adapter.mode();
    colours_ = colours;
    frame.transparent = !repaint;
    frame.own_colours = colours_ != global_colours_;
    frame.colours = colours_;
    bool changed = true;
    if (repaint) {
        repaint_all(memory, adapter.height(), frame);
    } else {
        changed = cut_changes(memory, adapter.height(), frame);
    }
    memory.clear_dirty(ChangeReader::recorder);
    return changed;
}

// The whole picture is shown, and the frame holds all of it.
void GifRecording::repaint_all(const DisplayMemory& memory, int height, Frame& frame) {
    frame.left = 0;
    frame.top = 0;
    frame.width = picture_width;
    frame.height = picture_height;
    frame.pixels.resize(picture_pixels);
    if (height == 0) {
        std::fill(frame.pixels.begin(), frame.pixels.end(), 0);
        return;
    }
    int previous_line = -1;
    for (int y = 0; y < picture_height; ++y) {
        std::uint8_t* row = &frame.pixels[std::size_t{picture_width} * y];
        const int line = height * y / picture_height;
        if (line == previous_line) {
            std::memcpy(row, row - picture_width, picture_width);  // a repeated line
            continue;
        }
        first_row_[line] = y;
        previous_line = line;
        for (int group = 0; group < bytes_per_line; ++group) {
            const auto offset = static_cast<std::uint16_t>(bytes_per_line * line + group);
            const GroupColours numbers = group_colours(memory.planes_at(offset));
            std::copy(numbers.begin(), numbers.end(), row + pixels_per_group * group);
            shown_[offset] = memory.planes_at(offset);
        }
    }
    first_row_[height] = picture_height;
}

// The rectangle around the pixels of written groups that differ from what is shown, those
// pixels in it and the rest transparent; what is shown takes them. False when none differ.
bool GifRecording::cut_changes(const DisplayMemory& memory, int height, Frame& frame) {
    if (height == 0) return false;  // no mode: the picture stays black
    changed_groups_.clear();
    int left = picture_width, right = -1, top_line = height, bottom_line = -1;
    for (int line = 0; line < height; ++line) {
        if (!memory.line_dirty(line, ChangeReader::recorder)) continue;
        memory.written_bytes(line, ChangeReader::recorder).for_each([&](int group) {
            const auto offset = static_cast<std::uint16_t>(bytes_per_line * line + group);
            const PlaneBytes& now = memory.planes_at(offset);
            PlaneBytes& was = shown_[offset];
            if (now == was) return;
            unsigned differing = 0;
            for (int p = 0; p < plane_count; ++p) differing |= now[p] ^ was[p];
            was = now;
            const auto bits = static_cast<std::uint8_t>(differing);
            left = std::min(left, pixels_per_group * group + std::countl_zero(bits));
            right = std::max(
                right, pixels_per_group * group + pixels_per_group - 1 - std::countr_zero(bits));
            top_line = std::min(top_line, line);
            bottom_line = line;
            changed_groups_.push_back({line, group, differing, group_colours(now)});
        });
    }
    if (bottom_line < 0) return false;
    frame.left = left;
    frame.top = first_row_[top_line];
    frame.width = right - left + 1;
    frame.height = first_row_[bottom_line + 1] - frame.top;
    frame.pixels.assign(std::size_t(frame.width) * frame.height, transparent_index);
    for (const ChangedGroup& changed : changed_groups_) {
        const int x = pixels_per_group * changed.group - left;
        for (int y = first_row_[changed.line]; y < first_row_[changed.line + 1]; ++y) {
            // Pixels that differ lie in the rectangle; the group's others may not.
            const std::ptrdiff_t out = std::ptrdiff_t{frame.width} * (y - frame.top) + x;
            for (int pixel = 0; pixel < pixels_per_group; ++pixel)
                if (changed.differing & (0x80u >> pixel))
                    frame.pixels[out + pixel] = changed.colours[pixel];
        }
    }
    return true;
}

// The pending frame, shown until the given time.
void GifRecording::write_pending(Microseconds until_us) {
    const Microseconds delay_cs = hundredths(until_us) - hundredths(pending_.at_us);
    Frame& frame = pending_;
    Microseconds left_cs = delay_cs;
    // Longer than one delay can say: the frame, then empty ones to make up the time.
    while (left_cs > longest_delay_cs) {
        write_frame(frame, longest_delay_cs);
        left_cs -= longest_delay_cs;
        frame = Frame{frame.at_us, 0, 0, 1, 1, true, false, {}, {transparent_index}};
    }
    write_frame(frame, static_cast<int>(left_cs));
}

void GifRecording::write_frame(const Frame& frame, int delay_cs) {
    writer_->add({frame.left, frame.top, frame.width, frame.height, frame.transparent,
                  frame.own_colours ? &frame.colours : nullptr, frame.pixels, delay_cs});
}

}  // namespace platform::record
