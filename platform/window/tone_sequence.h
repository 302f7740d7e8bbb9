#pragma once
// The speaker's sound as samples: tones played one after another in the order asked, as a
// square wave whose phase runs on from one tone to the next, and silence when none is left.
#include <cstdint>
#include <deque>
#include <span>

namespace platform::window {

inline constexpr std::int16_t tone_amplitude = 6000;

class ToneSequence {
  public:
    explicit ToneSequence(int sample_rate_hz) : sample_rate_hz_(sample_rate_hz) {}
    int sample_rate_hz() const { return sample_rate_hz_; }

    void add(int frequency_hz, std::int64_t sample_count);

    void render(std::span<std::int16_t> out);
    // Whether every tone added has been rendered.
    bool empty() const { return tones_.empty(); }

  private:
    struct Tone {
        int frequency_hz;
        std::int64_t samples_left;
    };

    int sample_rate_hz_;
    std::deque<Tone> tones_;
    // Where in its period the wave is, in periods / sample_rate_hz_: exact at any frequency.
    std::int64_t phase_ = 0;
};

}  // namespace platform::window
