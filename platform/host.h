#pragma once
// What a host gives the platform: a screen, a keyboard, sound and a clock. The services call
// in here; the program itself never sees a host.
#include <cstdint>
#include <string_view>

#include "platform/files/file_service.h"
#include "platform/machine_time.h"
#include "platform/vga/video_mode.h"

namespace platform {

// For Host::pass_empty_reads: no bound on the reads.
inline constexpr std::int64_t reads_without_end = -1;

class Host {
  public:
    virtual ~Host() = default;

    // Every service call but the delay loop's passes here as it begins, before its work and
    // the machine time of a key read (the key it returns is the one waiting then), and a tone
    // asked for while another sounds once that one has ended: the host takes in input, keeps
    // pace with the wall clock and shows what changed.
    virtual void service_call() = 0;
    virtual void mode_set(VideoMode mode) = 0;
    virtual void tone(int frequency_hz, float duration_ticks) = 0;
    virtual void fatal_report(std::string_view message) = 0;
    // The program waits for a key: the next `most` key reads (reads_without_end: any number)
    // return nothing unless a key comes, and nothing else happens between them. The keyboard
    // buffer is empty now. A host may let the wall clock run instead of taking them one by
    // one: it returns how many of them count as made (each costs its machine time and returns
    // no key), at most `most`; a key that came meanwhile is in the buffer for the next read.
    virtual std::int64_t pass_empty_reads(std::int64_t /*most*/) { return 0; }
    // A file could not be opened or read. The failure goes on to the program as usual (for
    // the font: the help screen); a host with someone to tell may tell them why.
    virtual void file_failed(const FileFailure&) {}
    // A read came to the end of the file before the bytes asked for; the program goes on
    // with what there was (for the font: characters past its end drawn empty).
    virtual void file_read_short(const ShortRead&) {}
    // The program ends: silence, the display found at start back, the status to leave with.
    virtual void end(int status) = 0;
    // A tape played into the run holds the machine as a Pause held it when the tape was kept:
    // a live host lets that much wall time go by, showing the picture held.
    virtual void tape_held(Microseconds /*held_us*/) {}
};

}  // namespace platform
