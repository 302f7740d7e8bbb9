#include "platform/sdl/speaker.h"

#include <cmath>

#include "platform/sdl/standard_error_muted.h"

namespace platform::sdl {
namespace {

constexpr int wanted_rate_hz = 48000;
constexpr Uint16 buffer_samples = 512;  // about 11 ms: a tone starts and stops promptly

}  // namespace

Speaker::Speaker() {
    const StandardErrorMuted muted;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    audio_started_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = wanted_rate_hz;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = buffer_samples;
    wanted.callback = &Speaker::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return;
    tones_.emplace(obtained.freq);
    SDL_PauseAudioDevice(device_, 0);
}

Speaker::~Speaker() {
    silence();
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::play(int frequency_hz, double duration_s) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    tones_->add(frequency_hz, std::llround(duration_s * tones_->sample_rate_hz()));
    SDL_UnlockAudioDevice(device_);
}

void Speaker::silence() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void Speaker::fill(void* speaker, Uint8* stream, int length_bytes) {
    auto* self = static_cast<Speaker*>(speaker);
    self->tones_->render({reinterpret_cast<std::int16_t*>(stream),
                          static_cast<std::size_t>(length_bytes) / sizeof(std::int16_t)});
}

}  // namespace platform::sdl
