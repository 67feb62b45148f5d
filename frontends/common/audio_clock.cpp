/*
 * Maps each block of frames asked for to a stretch of console time, held delay_ behind the
 * present. next() keeps a running position and a step per frame; the step comes from the measured
 * pace of the requests, trimmed so that a lasting error is worked off gradually. startAt() and
 * resumeAt() place the position by hand.
 */
#include "frontends/common/audio_clock.h"

#include <algorithm>
#include <cmath>

namespace common {

AudioClock::AudioClock(int sampleRate, int bufferFrames)
    : sampleRate_(sampleRate), delay_(static_cast<double>(bufferFrames) / sampleRate + kMargin) {}

AudioClock::Block AudioClock::next(double now, int frames) {
  const double target = now - delay_;
  if (!started_) {
    started_ = true;
    startedAt_ = now;
    position_ = target;
  }
  // Recorded before the count grows, so each request is paired with the frames asked for before
  // it.
  remember(now);
  framesAsked_ += frames;

  const double error = target - position_;  // positive: the sound is behind
  // Far behind after a stall, or so far ahead that the buffer would reach
  // past the console's present (a device filling its queue in a burst).
  if (error > kJumpAfter || error < -kMargin) {
    position_ = target;
    smoothedError_ = 0.0;
  } else {
    // Requests come unevenly; only the error that persists counts.
    smoothedError_ += 0.02 * (error - smoothedError_);
  }
  const double nominal = 1.0 / sampleRate_;
  // A positive error lengthens the step, so the position gains on the target; the second clamp
  // bounds the total departure from the nominal rate.
  const double catchUp = std::clamp(smoothedError_ / kCatchUpSeconds, -kMostCatchUp, kMostCatchUp);
  const double step = std::clamp(measuredStep() * (1.0 + catchUp), nominal * (1.0 - kMostRateChange),
                                 nominal * (1.0 + kMostRateChange));
  const Block block{position_, step};
  position_ += step * frames;
  return block;
}

void AudioClock::startAt(double now, double position) {
  started_ = true;
  startedAt_ = now;
  position_ = position;
}

void AudioClock::resumeAt(double now, double position) {
  // Must be read before the history below is cleared, as measuredStep() works from it.
  learnedStep_ = measuredStep();
  count_ = 0;
  oldest_ = 0;
  framesAsked_ = 0.0;
  smoothedError_ = 0.0;
  startAt(now, position);
}

void AudioClock::remember(double now) {
  if (now - startedAt_ < kSettleSeconds) return;
  // requests_ is used as a ring: when it is full, the oldest entry makes room.
  if (count_ == requests_.size()) {
    oldest_ = (oldest_ + 1) % requests_.size();
    --count_;
  }
  requests_[(oldest_ + count_) % requests_.size()] = Request{now, framesAsked_};
  ++count_;
  while (count_ > 2 && now - requests_[oldest_].at > kRateWindowSeconds) {
    oldest_ = (oldest_ + 1) % requests_.size();
    --count_;
  }
}

double AudioClock::measuredStep() const {
  const double nominal = learnedStep_ > 0.0 ? learnedStep_ : 1.0 / sampleRate_;
  if (count_ < 4) return nominal;
  const Request& first = requests_[oldest_];
  const Request& last = requests_[(oldest_ + count_ - 1) % requests_.size()];
  if (last.at - first.at < (learnedStep_ > 0.0 ? kRelearnSeconds : 0.1)) return nominal;
  // Least squares of time on frames, relative to the first request.
  double sumF = 0.0, sumT = 0.0, sumFF = 0.0, sumFT = 0.0;
  for (std::size_t i = 0; i < count_; ++i) {
    const Request& r = requests_[(oldest_ + i) % requests_.size()];
    const double f = r.frames - first.frames;
    const double t = r.at - first.at;
    sumF += f;
    sumT += t;
    sumFF += f * f;
    sumFT += f * t;
  }
  const double n = static_cast<double>(count_);
  const double spread = sumFF - sumF * sumF / n;
  // Zero spread means the requests kept all have the same frame count, and the slope would divide
  // by zero.
  if (spread <= 0.0) return nominal;
  // The slope is in seconds per frame: requests 480 frames and 0.01 s apart give 0.01 / 480 = 1 /
  // 48000.
  return (sumFT - sumF * sumT / n) / spread;
}

}  // namespace common
