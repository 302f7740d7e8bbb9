/*
 * Plays queued tones into whatever buffer size the caller asks for: a tone longer than the buffer
 * keeps its remainder at the front for the next render.
 */
#include "platform/window/tone_sequence.h"

#include <algorithm>

namespace platform::window {

void ToneSequence::add(int frequency_hz, std::int64_t sample_count) {
    if (sample_count > 0) tones_.push_back({frequency_hz, sample_count});
}

void ToneSequence::render(std::span<std::int16_t> out) {
    std::size_t done = 0;
    while (done < out.size() && !tones_.empty()) {
        Tone& tone = tones_.front();
        const auto count =
            static_cast<std::size_t>(std::min<std::int64_t>(tone.samples_left, out.size() - done));
        for (std::size_t i = 0; i < count; ++i) {
            // At 48000 samples a second, 1000 Hz steps the phase by 1000: 24 samples high, 24 low,
            // then round again.
            out[done + i] = 2 * phase_ < sample_rate_hz_ ? tone_amplitude : -tone_amplitude;
            phase_ = (phase_ + tone.frequency_hz) % sample_rate_hz_;
        }
        done += count;
        tone.samples_left -= static_cast<std::int64_t>(count);
        if (tone.samples_left == 0) tones_.pop_front();
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), std::int16_t{0});
}

}  // namespace platform::window
