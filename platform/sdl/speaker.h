#pragma once
// The PC speaker on the default audio device: tones rendered by the device's own thread
// from a ToneSequence, so a tone sounds in the background and stops at once. Without an
// audio device it stays silent and nothing else changes.
#include <SDL.h>

#include <optional>

#include "platform/sdl/tone_sequence.h"

namespace platform::sdl {

class Speaker {
  public:
    Speaker();
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // After whatever is still sounding or waiting.
    void play(int frequency_hz, double duration_s);
    // At once and for good: the device is closed.
    void silence();

  private:
    static void fill(void* speaker, Uint8* stream, int length_bytes);

    bool audio_started_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::optional<ToneSequence> tones_;
};

}  // namespace platform::sdl
