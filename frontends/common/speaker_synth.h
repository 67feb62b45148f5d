// The PC speaker as a sound: a square wave at the pitch the PC's timer gives,
// its edges band-limited (PolyBLEP) so that high notes do not alias, a short
// ramp where a tone starts or stops so that nothing clicks, and a gentle
// low-pass so that long play is not harsh. Rendered from the speaker's
// timeline in console time, so notes start and stop where the timeline says,
// whatever the audio buffer.
#pragma once

#include <span>
#include <vector>

#include "console/speaker.h"

namespace common {

inline constexpr double kTimerHz = 1193182.0;

// The pitch the PC's timer gives for a tone of `frequencyHz`: the timer
// rate divided by the nearest whole divisor.
double timerFrequency(int frequencyHz);

class SpeakerSynth {
 public:
  explicit SpeakerSynth(int sampleRate);

  // Fills `out` with the sound of `events` from console time `start`, one
  // sample every `step` console seconds. `events` are those of the speaker
  // that overlap that span, in time order. Muted, the sound fades out.
  void render(std::span<float> out, double start, double step, const std::vector<console::SoundEvent>& events,
              bool muted);

  static constexpr float kAmplitude = 0.25f;
  static constexpr double kRampSeconds = 0.001;
  static constexpr double kLowPassHz = 7000.0;

 private:
  double sampleRate_ = 48000.0;
  double phase_ = 0.0;      // 0..1 through the wave's period
  double frequency_ = 0.0;  // of the tone sounding or fading
  double gain_ = 0.0;       // 0..1, ramped
  double filtered_ = 0.0;
  double rampStep_ = 0.0;
  double lowPass_ = 0.0;    // one-pole coefficient
};

// Console time for each audio buffer. The sound runs a fixed delay behind
// the console clock, at least one buffer, so every event a buffer needs has
// been scheduled before the buffer is rendered; buffers follow one another
// seamlessly, and the sample clock is nudged (by at most 0.2%) towards the
// console clock so that the two never drift apart; after a stall it jumps.
class AudioClock {
 public:
  AudioClock(int sampleRate, int bufferFrames);

  struct Block {
    double start = 0.0;  // console time of the first sample
    double step = 0.0;   // console seconds per sample
  };
  // The block for a buffer of `frames` asked for at console time `now`.
  Block next(double now, int frames);

  double delaySeconds() const { return delay_; }

  static constexpr double kMargin = 0.010;
  static constexpr double kJumpAfter = 0.1;
  static constexpr double kMostNudge = 0.002;

 private:
  double sampleRate_ = 48000.0;
  double delay_ = 0.0;
  double position_ = 0.0;
  double smoothedError_ = 0.0;
  bool started_ = false;
};

}  // namespace common
