#include "frontends/common/speaker_audio.h"

#include <span>
#include <vector>

#include "frontends/common/quiet_stderr.h"

namespace common {

SpeakerAudio::SpeakerAudio(console::Speaker& speaker, const RunClock& clock) : speaker_(speaker), clock_(clock) {
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    silenceReason_ = SDL_GetError();
    return;
  }
  subsystemStarted_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = &SpeakerAudio::fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // SDL converts the format and channels; the rate and buffer are taken as
  // the device likes them, and the synth and clock follow.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    silenceReason_ = SDL_GetError();
    // Nothing to play on: let SDL's audio threads (device watching) go too.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
    return;
  }
  sampleRate_ = obtained.freq;
  bufferFrames_ = obtained.samples;
  synth_ = SpeakerSynth(sampleRate_);
  clockMapping_ = AudioClock(sampleRate_, bufferFrames_);
  SDL_PauseAudioDevice(device_, 0);
}

SpeakerAudio::~SpeakerAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // returns once the callback has finished
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SpeakerAudio::fill(void* self, Uint8* stream, int length) {
  static_cast<SpeakerAudio*>(self)->fill(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

void SpeakerAudio::fill(float* samples, int frames) {
  const AudioClock::Block block = clockMapping_.next(clock_.now(), frames);
  const std::vector<console::SoundEvent> events =
      speaker_.eventsBetween(block.start, block.start + block.step * frames);
  synth_.render(std::span<float>(samples, static_cast<std::size_t>(frames)), block.start, block.step, events,
                muted_);
}

}  // namespace common
