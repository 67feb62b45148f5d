// The speaker through SDL audio: the audio thread pulls the speaker's
// timeline and plays it. Without an audio device the run goes on silent,
// with the same timing, since time is the console clock's and never the
// sound's.
#pragma once

#include <SDL.h>

#include <atomic>
#include <string>

#include "console/speaker.h"
#include "frontends/common/run_clock.h"
#include "frontends/common/speaker_synth.h"

namespace common {

class SpeakerAudio {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kBufferFrames = 512;  // about 11 ms

  SpeakerAudio(console::Speaker& speaker, const RunClock& clock);
  ~SpeakerAudio();
  SpeakerAudio(const SpeakerAudio&) = delete;
  SpeakerAudio& operator=(const SpeakerAudio&) = delete;

  bool playing() const { return device_ != 0; }
  std::string silenceReason() const { return silenceReason_; }
  int sampleRate() const { return sampleRate_; }
  int bufferFrames() const { return bufferFrames_; }
  double delaySeconds() const { return clockMapping_.delaySeconds(); }

  void toggleMute() { muted_ = !muted_; }
  bool muted() const { return muted_; }

 private:
  static void fill(void* self, Uint8* stream, int length);
  void fill(float* samples, int frames);

  console::Speaker& speaker_;
  const RunClock& clock_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystemStarted_ = false;
  int sampleRate_ = kSampleRate;
  int bufferFrames_ = kBufferFrames;
  std::string silenceReason_;
  std::atomic<bool> muted_ = false;
  // Used by the audio thread only, once the device runs.
  SpeakerSynth synth_{kSampleRate};
  AudioClock clockMapping_{kSampleRate, kBufferFrames};
};

}  // namespace common
