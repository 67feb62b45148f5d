// The speaker's sound as an audio device asks for it: the timeline as the
// program's thread changed it, read at the device's clock (AudioClock) and
// synthesised (SpeakerSynth); and whether the device may rest, the speaker
// having been quiet a while with nothing to come. It owns no device and no
// thread: whoever drives the device (the audio callback, or the thread that
// closes and reopens it while it rests) uses it, one at a time.
#pragma once

#include <limits>
#include <span>

#include "frontends/common/audio_clock.h"
#include "frontends/common/audio_timeline.h"
#include "frontends/common/speaker_synth.h"

namespace common {

class SpeakerStream {
 public:
  // As the page: after this long with nothing sounding or to come, the
  // device may be closed; its thread no longer wakes for every buffer.
  static constexpr double kRestAfterSeconds = 2.0;
  // A sound that began before a (re)started device's first buffer (it was
  // scheduled while the device was closed or opening) is heard whole if it
  // is no later than this: the stream starts that much further behind and
  // makes it up as slowly as AudioClock makes up any lag.
  static constexpr double kMostLateStart = 0.1;

  SpeakerStream(int sampleRate, int bufferFrames);

  void apply(const SoundChange& change);
  // One buffer asked for at console time `now`; returns where it was read.
  AudioClock::Block fill(std::span<float> out, double now, bool muted);
  // Nothing has sounded for kRestAfterSeconds up to the last buffer, and
  // nothing is to come.
  bool mayRest() const { return filledUntil_ - soundEnd_ >= kRestAfterSeconds; }
  // The device starts (again) at this rate and buffer: a new clock, whose
  // first buffer takes in what was scheduled while the device was away. The
  // timeline and the wave's phase are kept.
  void restart(int sampleRate, int bufferFrames);

  double delaySeconds() const { return clock_.delaySeconds(); }

 private:
  int sampleRate_;
  int bufferFrames_;
  AudioTimeline timeline_;
  SpeakerSynth synth_;
  AudioClock clock_;
  bool fresh_ = true;     // no buffer asked for since the device started
  bool resumed_ = false;  // and it is the device that played before
  // The end of the last sound scheduled, and of the last buffer filled.
  double soundEnd_ = -std::numeric_limits<double>::infinity();
  double filledUntil_ = -std::numeric_limits<double>::infinity();
};

}  // namespace common
