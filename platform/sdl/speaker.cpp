#include "platform/sdl/speaker.h"

#include <cmath>

#include "platform/sdl/standard_error_muted.h"
#include "platform/window/user_messages.h"

namespace platform::sdl {
namespace {

constexpr int wanted_rate_hz = 48000;
constexpr Uint16 buffer_samples = 512;  // about 11 ms: a tone starts and stops promptly
// Longer than the device's and the sound server's buffers, so a tone's end is heard.
constexpr Microseconds play_out_us = 200'000;

}  // namespace

Speaker::Speaker() = default;

Speaker::~Speaker() {
    silence();
}

bool Speaker::open_device() {
    if (device_ != 0) return true;
    if (!start_device()) {
        // Once SDL has had its say; standard error is muted while it speaks.
        if (!told_no_device_) window::say(stderr, window::no_audio_line(SDL_GetError()) + "\n");
        told_no_device_ = true;
        return false;
    }
    return true;
}

bool Speaker::start_device() {
    const StandardErrorMuted muted;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = wanted_rate_hz;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = buffer_samples;
    wanted.callback = &Speaker::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device starts paused: its thread calls fill only once play unpauses it.
    tones_.emplace(obtained.freq);
    return true;
}

void Speaker::play(int frequency_hz, double duration_s) {
    if (!open_device()) return;
    SDL_LockAudioDevice(device_);
    // At 48000 Hz, half a second is 24000 samples.
    tones_->add(frequency_hz, std::llround(duration_s * tones_->sample_rate_hz()));
    SDL_UnlockAudioDevice(device_);
    // A new tone cancels any play-out wait already running.
    rendered_all_at_us_.reset();
    SDL_PauseAudioDevice(device_, 0);
}

void Speaker::close_when_done(Microseconds now_us) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    const bool rendered_all = tones_->empty();
    SDL_UnlockAudioDevice(device_);
    if (!rendered_all) {
        rendered_all_at_us_.reset();
        return;
    }
    if (!rendered_all_at_us_) rendered_all_at_us_ = now_us;
    // Found empty at 1,000,000 us, the device closes on the first call at 1,200,000 us or later.
    if (now_us - *rendered_all_at_us_ >= play_out_us) silence();
}

void Speaker::silence() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device_ = 0;
    rendered_all_at_us_.reset();
}

void Speaker::fill(void* speaker, Uint8* stream, int length_bytes) {
    auto* self = static_cast<Speaker*>(speaker);
    self->tones_->render({reinterpret_cast<std::int16_t*>(stream),
                          static_cast<std::size_t>(length_bytes) / sizeof(std::int16_t)});
}

}  // namespace platform::sdl
