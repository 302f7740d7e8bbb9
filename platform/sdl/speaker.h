#pragma once
// The PC speaker on the default audio device: tones rendered by the device's own thread
// from a ToneSequence, so a tone sounds in the background and stops at once. SDL's audio and
// the device are open only while a tone sounds: an open device streams silence and wakes its
// thread every few milliseconds even when paused, and some drivers keep a thread of their own
// waking as long as the audio is started (ALSA's watches for devices plugged in). Without an
// audio device it stays silent, says so once on standard error, and nothing else changes.
#include <SDL.h>

#include <optional>

#include "platform/machine_time.h"
#include "platform/window/tone_sequence.h"

namespace platform::sdl {

class Speaker {
  public:
    Speaker();
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // After whatever is still sounding or waiting.
    void play(int frequency_hz, double duration_s);
    // Closes the device once every tone has been rendered and has had time to play out;
    // called now and then, at wall time now_us.
    void close_when_done(Microseconds now_us);
    // At once: the device is closed.
    void silence();
    bool is_open() const { return device_ != 0; }

  private:
    // Tells the user once when there is no device.
    bool open_device();
    bool start_device();
    static void fill(void* speaker, Uint8* stream, int length_bytes);

    SDL_AudioDeviceID device_ = 0;
    bool told_no_device_ = false;
    std::optional<window::ToneSequence> tones_;
    // When close_when_done first found nothing left to render.
    std::optional<Microseconds> rendered_all_at_us_;
};

}  // namespace platform::sdl
