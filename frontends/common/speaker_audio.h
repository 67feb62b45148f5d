// The speaker through SDL audio. The program's thread hears of each change to
// the speaker's timeline and passes it on through a lock-free queue; the
// audio callback keeps its own copy of the timeline in fixed storage and
// plays it (SpeakerStream), so it never waits for a lock or allocates.
//
// The device is opened on a thread of its own, beside the program, so that
// nothing the window shows waits for it; sound scheduled meanwhile is kept
// and played when the device comes. When the speaker has been quiet a while
// with nothing to come, the same thread closes the device (SDL's audio
// thread would otherwise wake for every buffer of silence) and opens it
// again as soon as a sound is scheduled. Without an audio device the run goes
// on silent, with the same timing, since time is the console clock's and
// never the sound's.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "console/speaker.h"
#include "frontends/common/audio_timeline.h"
#include "frontends/common/run_clock.h"
#include "frontends/common/sound_output.h"
#include "frontends/common/speaker_stream.h"
#include "frontends/common/spsc_queue.h"

namespace common {

class SpeakerAudio final : public SoundOutput, private console::SpeakerListener {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kBufferFrames = 512;  // about 11 ms

  // `note` hears, on the audio's own thread, one line for each thing the
  // device does (opened, failed, rests, wakes); it may be empty.
  SpeakerAudio(console::Speaker& speaker, const RunClock& clock, std::function<void(const std::string&)> note = {});
  ~SpeakerAudio() override;
  SpeakerAudio(const SpeakerAudio&) = delete;
  SpeakerAudio& operator=(const SpeakerAudio&) = delete;

  void toggleMute() { muted_ = !muted_; }
  bool muted() const { return muted_; }

 private:
  static void fill(void* self, Uint8* stream, int length);
  void fill(float* samples, int frames);
  // On the program's thread.
  void scheduled(const console::SoundEvent& event) override;
  void stopped(double now) override;
  void send(const SoundChange& change);
  // The device's own thread: opens it, and closes and reopens it around
  // quiet stretches, until the output is destroyed.
  void keep();
  bool openDevice();
  void closeDevice();
  void drainChanges();

  console::Speaker& speaker_;
  const RunClock& clock_;
  std::function<void(const std::string&)> note_;
  SDL_AudioDeviceID device_ = 0;  // the device's own thread only
  std::atomic<bool> muted_ = false;
  SpscQueue<SoundChange, 2048> changes_;
  // What a full queue could not take yet (the audio thread has stalled);
  // the program's thread only.
  std::deque<SoundChange> backlog_;
  // Used by the audio callback while the device is open, by the device's
  // own thread while it is not.
  SpeakerStream stream_{kSampleRate, kBufferFrames};
  std::atomic<bool> mayRest_ = false;  // the callback's last word on it

  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;       // guarded by mutex_
  bool soundCame_ = false;  // a change was sent since the device's thread last looked
  bool resting_ = false;    // the device is closed for quiet
  std::thread keeper_;      // last: it starts once all the rest is built
};

}  // namespace common
