/*
 * Renders the speaker's timeline as a band-limited square wave and settles which console time each
 * buffer is read at. AudioClock::next() gives a start and a step for a buffer, and
 * SpeakerSynth::render() walks the events at those times. Phase, gain and filter carry over from
 * one buffer to the next, so the wave goes on unbroken.
 */
#include "frontends/common/speaker_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace common {
namespace {

// The correction that smooths a step of the wave at phase t (0..1) for a
// wave advancing dt per sample.
double polyBlep(double t, double dt) {
  // Just after the step the correction climbs from -1 to 0 over one sample; just before it, the
  // other branch climbs from 0 to 1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

double timerFrequency(int frequencyHz) {
  if (frequencyHz <= 0) return 0.0;
  // For 1000 Hz, 1193182 / 1000 rounds to 1193, which gives about 1000.15 Hz.
  const double divisor = std::max(1.0, std::round(kTimerHz / frequencyHz));
  return kTimerHz / divisor;
}

SpeakerSynth::SpeakerSynth(int sampleRate)
    : sampleRate_(sampleRate),
      rampStep_(1.0 / (kRampSeconds * sampleRate)),
      lowPass_(1.0 - std::exp(-2.0 * std::numbers::pi * kLowPassHz / sampleRate)) {}

void SpeakerSynth::render(std::span<float> out, double start, double step, const std::vector<console::SoundEvent>& events,
                          bool muted) {
  std::size_t next = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = start + static_cast<double>(i) * step;
    while (next < events.size() && events[next].start + events[next].soundingSeconds <= t) ++next;
    const console::SoundEvent* sounding =
        next < events.size() && events[next].start <= t && events[next].audible() ? &events[next] : nullptr;
    double target = 0.0;
    if (sounding) {
      frequency_ = timerFrequency(sounding->frequencyHz);
      target = muted ? 0.0 : 1.0;
    }
    const double dt = frequency_ / sampleRate_;
    // Pitches above half the sample rate cannot be played; nobody hears them.
    if (dt >= 0.5) target = 0.0;
    // At 48000 Hz the step is 1/48, so a full ramp takes 48 samples. frequency_ keeps the last
    // tone's value, so a fade after its end stays at that pitch.
    gain_ = target > gain_ ? std::min(target, gain_ + rampStep_) : std::max(target, gain_ - rampStep_);

    double value = 0.0;
    if (gain_ > 0.0 && dt < 0.5) {
      value = (phase_ < 0.5 ? 1.0 : -1.0) + polyBlep(phase_, dt) - polyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
      value *= gain_;
    }
    if (dt < 0.5) phase_ = std::fmod(phase_ + dt, 1.0);
    filtered_ += lowPass_ * (value - filtered_);
    out[i] = static_cast<float>(filtered_) * kAmplitude;
  }
}

AudioClock::AudioClock(int sampleRate, int bufferFrames)
    : sampleRate_(sampleRate), delay_(static_cast<double>(bufferFrames) / sampleRate + kMargin) {}

AudioClock::Block AudioClock::next(double now, int frames) {
  const double target = now - delay_;
  if (!started_ || std::abs(target - position_) > kJumpAfter) {
    position_ = target;
    smoothedError_ = 0.0;
    started_ = true;
  } else {
    // Buffers are asked for unevenly; only the error that persists counts.
    smoothedError_ += 0.05 * ((target - position_) - smoothedError_);
  }
  // Reading behind the target makes the error positive and the step longer, so the sound catches
  // up by running slightly fast; the clamp bounds the change in pitch.
  const double nudge = std::clamp(smoothedError_ * 0.5, -kMostNudge, kMostNudge);
  const Block block{position_, (1.0 + nudge) / sampleRate_};
  position_ += block.step * frames;
  return block;
}

}  // namespace common
