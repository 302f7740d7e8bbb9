#pragma once
// An animated GIF of the screen. The picture is the program's own pixels at 640 x 480; the
// 640 x 350 mode's lines are repeated into the same 4:3 picture as the window shows (line y
// of the picture shows line y * 350 / 480). The global colour table is the palette in force
// at the start; a new palette or mode brings a frame that repaints everything (with a table
// of its own while the palette differs from the global one). Every other frame holds only the
// rectangle that changed, its unchanged pixels transparent. Frames follow machine time in
// GIF's whole hundredths of a second, each shown until the next: the first is the picture at
// the moment the recording starts. After a frame the next look comes at the whole hundredth
// two hundredths on (never more than 50 frames a second), or a hundredth on for each quarter
// of the picture the frame held when that is longer, four at most (never fewer than 25
// frames a second while the picture changes); a look that finds no change comes again at the
// next whole hundredth. A change left at the end gets a last frame no sooner than the next
// look would have come, at most four hundredths after the end. The animation loops.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/image/frame_pixels.h"
#include "platform/machine_time.h"
#include "platform/record/gif_writer.h"
#include "platform/vga/vga_adapter.h"

namespace platform::record {

inline constexpr Microseconds microseconds_per_cs = 10'000;
inline constexpr Microseconds shortest_frame_cs = 2;
// As smooth as the screen looks: a frame at least every four hundredths while it changes.
inline constexpr Microseconds longest_frame_cs = 4;
// Compressing a frame costs a few nanoseconds a pixel: large frames are spaced so that at most
// about a quarter of the picture a hundredth of machine time is compressed.
inline constexpr std::size_t pixels_per_cs = std::size_t{picture_width} * picture_height / 4;

class GifRecording {
  public:
    // The first frame: the screen as it is now. Raises RecordingError.
    GifRecording(std::unique_ptr<GifWriter> writer, VgaAdapter& adapter, Microseconds now_us);
    // A recording destroyed unfinished leaves nothing.
    ~GifRecording() = default;
    GifRecording(const GifRecording&) = delete;
    GifRecording& operator=(const GifRecording&) = delete;

    // Every service call passes here; a frame is taken when one may be and the picture
    // changed. Raises RecordingError, after which the recording is abandoned.
    void observe(VgaAdapter& adapter, Microseconds now_us) {
        if (now_us >= next_frame_us_) take_frame(adapter, now_us);
    }
    // The host passed the key reads from from_us until until_us in one go, with no service
    // call: nothing changed during them, so the look due among them is made now, at the read
    // it would have come at, as when every read is made.
    void observe_wait(VgaAdapter& adapter, Microseconds from_us, Microseconds until_us);
    // The last changes, then the GIF whole; where it went. Raises RecordingError.
    std::filesystem::path finish(VgaAdapter& adapter, Microseconds now_us);

  private:
    struct Frame {
        Microseconds at_us = 0;
        int left = 0, top = 0, width = 0, height = 0;
        bool transparent = false;
        bool own_colours = false;
        Colours colours{};
        std::vector<std::uint8_t> pixels;
    };

    // A written group of 8 pixels of a line that differs from what is shown: which of its
    // pixels do, a bit each (the leftmost in the top bit), and the colour numbers of all 8.
    struct ChangedGroup {
        int line, group;
        unsigned differing;
        GroupColours colours;
    };

    void take_frame(VgaAdapter& adapter, Microseconds now_us);
    bool compose(VgaAdapter& adapter, Frame& frame);
    void repaint_all(const DisplayMemory& memory, int height, Frame& frame);
    bool cut_changes(const DisplayMemory& memory, int height, Frame& frame);
    void write_pending(Microseconds until_us);
    void write_frame(const Frame& frame, int delay_cs);

    std::unique_ptr<GifWriter> writer_;
    Microseconds next_frame_us_ = 0;
    Colours global_colours_{};
    Colours colours_{};
    VideoMode mode_ = VideoMode::none;
    // What the animation shows after the last frame taken, as the planes' bytes of each
    // line's groups: a line shows in the picture rows first_row_[line] up to the next line's
    // (one or two in the 350-line mode).
    std::vector<PlaneBytes> shown_;
    std::array<int, max_scan_lines + 1> first_row_{};
    // Kept between looks so that their room is made once.
    std::vector<ChangedGroup> changed_groups_;
    Frame pending_;
    Frame next_;
    bool first_frame_taken_ = false;
};

}  // namespace platform::record
