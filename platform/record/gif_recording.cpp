#include "platform/record/gif_recording.h"

#include <algorithm>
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

// One scan line's colour numbers, leftmost pixel first.
void line_colours(const DisplayMemory& memory, int line, std::uint8_t* out) {
    const std::size_t base = std::size_t{bytes_per_line} * line;
    for (int byte = 0; byte < bytes_per_line; ++byte) {
        const PlaneBytes& bits = memory.planes_at(static_cast<std::uint16_t>(base + byte));
        for (int bit = 7; bit >= 0; --bit) {
            unsigned colour = 0;
            for (int p = 0; p < plane_count; ++p) colour |= ((bits[p] >> bit) & 1u) << p;
            *out++ = static_cast<std::uint8_t>(colour);
        }
    }
}

Microseconds hundredths(Microseconds us) {
    return us / microseconds_per_cs;
}

// The first moment a frame after this one may be taken: two hundredths on, or later after a
// large frame, so that compressing frames costs at most about a frame's worth of pixels each
// hundredth.
Microseconds next_frame_at_us(Microseconds taken_us, std::size_t pixels) {
    const auto spacing_cs = std::max<Microseconds>(
        shortest_frame_cs, static_cast<Microseconds>((pixels + pixels_per_cs - 1) / pixels_per_cs));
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
      shown_(picture_pixels, 0),
      now_(picture_pixels, 0) {
    writer_->start(global_colours_);
    pending_.at_us = now_us;
    compose(adapter, pending_);
    first_frame_taken_ = true;
}

void GifRecording::take_frame(VgaAdapter& adapter, Microseconds now_us) {
    Frame frame;
    frame.at_us = now_us;
    if (!compose(adapter, frame)) {
        // Looked at again at the next whole hundredth.
        next_frame_us_ = (hundredths(now_us) + 1) * microseconds_per_cs;
        return;
    }
    write_pending(now_us);
    pending_ = std::move(frame);
    next_frame_us_ = next_frame_at_us(now_us, pending_.pixels.size());
}

std::filesystem::path GifRecording::finish(VgaAdapter& adapter, Microseconds now_us) {
    Frame frame;
    // The last change still gets its frame, as late as the shortest frame before it asks.
    frame.at_us = std::max(now_us, next_frame_us_);
    if (compose(adapter, frame)) {
        write_pending(frame.at_us);
        pending_ = std::move(frame);
    }
    write_pending(std::max(now_us, next_frame_at_us(pending_.at_us, 0)));
    const std::filesystem::path file = writer_->finish();
    writer_.reset();
    return file;
}

// The picture now against what the animation shows: false when nothing changed. A new
// mode or palette repaints everything; otherwise only the changed lines are looked at.
bool GifRecording::compose(VgaAdapter& adapter, Frame& frame) {
    DisplayMemory& memory = adapter.memory();
    const Colours colours = colours_of(adapter.palette());
    const bool repaint = !first_frame_taken_ || adapter.mode() != mode_ || colours != colours_;
    if (!repaint && !memory.any_dirty(ChangeReader::recorder)) return false;
    mode_ = adapter.mode();
    colours_ = colours;
    const Area changed = take_in(memory, adapter.height(), repaint);
    memory.clear_dirty(ChangeReader::recorder);
    if (changed.bottom < changed.top) return false;
    frame.transparent = !repaint;
    frame.own_colours = colours_ != global_colours_;
    frame.colours = colours_;
    cut(changed, frame);
    return true;
}

// The picture's rows of the lines to look at into now_; the area where they differ from
// what is shown (all of it for a repaint).
GifRecording::Area GifRecording::take_in(const DisplayMemory& memory, int height, bool repaint) {
    Area changed{picture_width, picture_height, -1, -1};
    int converted_line = -1;
    for (int y = 0; y < picture_height; ++y) {
        std::uint8_t* row = &now_[std::size_t{picture_width} * y];
        const std::uint8_t* shown = &shown_[std::size_t{picture_width} * y];
        const int line = height * y / picture_height;
        if (height == 0) {
            std::fill(row, row + picture_width, 0);
        } else if (repaint || memory.line_dirty(line, ChangeReader::recorder)) {
            if (line == converted_line) {
                std::memcpy(row, row - picture_width, picture_width);  // a repeated line
            } else {
                line_colours(memory, line, row);
                converted_line = line;
            }
        } else {
            continue;
        }
        if (!repaint && std::memcmp(row, shown, picture_width) == 0) continue;
        int first = 0, last = picture_width - 1;
        if (!repaint) {
            while (row[first] == shown[first]) ++first;
            while (row[last] == shown[last]) --last;
        }
        changed.top = std::min(changed.top, y);
        changed.bottom = y;
        changed.left = std::min(changed.left, first);
        changed.right = std::max(changed.right, last);
    }
    return changed;
}

// The frame's pixels from now_, transparent where a transparent frame shows no change; what
// is shown then takes them.
void GifRecording::cut(const Area& area, Frame& frame) {
    frame.left = area.left;
    frame.top = area.top;
    frame.width = area.right - area.left + 1;
    frame.height = area.bottom - area.top + 1;
    frame.pixels.resize(std::size_t(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y) {
        const std::size_t from = std::size_t{picture_width} * (area.top + y) + area.left;
        std::uint8_t* out = &frame.pixels[std::size_t(frame.width) * y];
        for (int x = 0; x < frame.width; ++x) {
            const std::uint8_t colour = now_[from + x];
            out[x] = frame.transparent && colour == shown_[from + x] ? transparent_index : colour;
        }
        std::memcpy(&shown_[from], &now_[from], frame.width);
    }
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
