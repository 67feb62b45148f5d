// The speaker through SDL audio. The program's thread hears of each change to
// the speaker's timeline and passes it on through a lock-free queue; the
// audio callback keeps its own copy of the timeline in fixed storage and
// plays it, so it never waits for a lock or allocates. Without an audio
// device the run goes on silent, with the same timing, since time is the
// console clock's and never the sound's.
#pragma once

#include <SDL.h>

#include <atomic>
#include <deque>
#include <string>

#include "console/speaker.h"
#include "frontends/common/audio_clock.h"
#include "frontends/common/audio_timeline.h"
#include "frontends/common/run_clock.h"
#include "frontends/common/sound_output.h"
#include "frontends/common/speaker_synth.h"
#include "frontends/common/spsc_queue.h"

namespace common {

class SpeakerAudio final : public SoundOutput, private console::SpeakerListener {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kBufferFrames = 512;  // about 11 ms

  SpeakerAudio(console::Speaker& speaker, const RunClock& clock);
  ~SpeakerAudio() override;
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
  // On the program's thread.
  void scheduled(const console::SoundEvent& event) override;
  void stopped(double now) override;
  void send(const SoundChange& change);

  console::Speaker& speaker_;
  const RunClock& clock_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystemStarted_ = false;
  int sampleRate_ = kSampleRate;
  int bufferFrames_ = kBufferFrames;
  std::string silenceReason_;
  std::atomic<bool> muted_ = false;
  SpscQueue<SoundChange, 2048> changes_;
  // What a full queue could not take yet (the audio thread has stalled);
  // the program's thread only.
  std::deque<SoundChange> backlog_;
  // Used by the audio thread only, once the device runs.
  AudioTimeline timeline_;
  SpeakerSynth synth_{kSampleRate};
  AudioClock clockMapping_{kSampleRate, kBufferFrames};
};

}  // namespace common
