// The PC speaker as a sound: a square wave at the pitch the PC's timer gives,
// its edges band-limited (PolyBLEP) so that high notes do not alias, a short
// ramp where a tone starts or stops so that nothing clicks, and a gentle
// low-pass so that long play is not harsh. Rendered from the speaker's
// timeline in console time, so notes start and stop where the timeline says,
// whatever the audio buffer.
#pragma once

#include <span>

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
  // sample every `step` console seconds. `events` are the speaker's, in time
  // order (those that ended before `start` are passed over). Muted, the
  // sound fades out.
  void render(std::span<float> out, double start, double step, std::span<const console::SoundEvent> events, bool muted);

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
  double lowPass_ = 0.0;  // one-pole coefficient
};

}  // namespace common
