/*
 * Renders square-wave tones into sample buffers and checks their length, level and half periods.
 * Two helpers read the samples back: sounding measures how far the output runs before its first
 * zero, and sign_changes finds where the wave flips. The tests queue their tones first and render
 * afterwards, once into a single large buffer and once through several small ones.
 */
#include "platform/window/tone_sequence.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::window {
namespace {

constexpr int rate_hz = 48000;

// Where the sign changes: half periods of the square wave.
std::vector<std::size_t> sign_changes(const std::vector<std::int16_t>& samples) {
    std::vector<std::size_t> at;
    // Pairs with a zero are passed over, so the step into silence is not taken for a flip.
    for (std::size_t i = 1; i < samples.size(); ++i)
        if ((samples[i] > 0) != (samples[i - 1] > 0) && samples[i] != 0 && samples[i - 1] != 0)
            at.push_back(i);
    return at;
}

std::size_t sounding(const std::vector<std::int16_t>& samples) {
    std::size_t count = 0;
    while (count < samples.size() && samples[count] != 0) ++count;
    return count;
}

TEST(ToneSequence, ASquareWaveForItsSamplesThenSilence) {
    ToneSequence tones(rate_hz);
    tones.add(1000, 2640);
    // Filled with 1 so that silence passes only if render writes the zeros itself.
    std::vector<std::int16_t> out(4000, 1);
    tones.render(out);
    EXPECT_EQ(sounding(out), 2640u);
    for (std::size_t i = 2640; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
    for (std::size_t i = 0; i < 2640; ++i) ASSERT_EQ(std::abs(out[i]), tone_amplitude) << i;
    const auto changes = sign_changes(out);
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[1] - changes[0], 24u);  // half of 48 samples a period
}

TEST(ToneSequence, TonesFollowEachOtherWithoutAGapAcrossBuffers) {
    ToneSequence tones(rate_hz);
    tones.add(37, 2635);
    tones.add(2000, 1000);
    std::vector<std::int16_t> all;
    std::vector<std::int16_t> buffer(512);
    for (int i = 0; i < 10; ++i) {
        tones.render(buffer);
        all.insert(all.end(), buffer.begin(), buffer.end());
    }
    // 2635 + 1000 samples, inside the 10 * 512 = 5120 rendered; one zero at the join would cut the
    // count to 2635.
    EXPECT_EQ(sounding(all), 3635u);
    // The 37 Hz tone's half period is about 649 samples; the phase runs on at the join.
    const auto changes = sign_changes(std::vector<std::int16_t>(all.begin(), all.begin() + 2635));
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_NEAR(static_cast<double>(changes[1] - changes[0]), rate_hz / 37.0 / 2, 1.0);
}

}  // namespace
}  // namespace platform::window
