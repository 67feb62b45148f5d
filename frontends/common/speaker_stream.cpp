/*
 * Turns timeline changes into samples. apply() updates the timeline and the time its sound ends;
 * fill() asks the clock where to read, drops events that are past and has the synthesiser render
 * the rest. restart() only marks the stream fresh, and the next fill() then places the clock.
 */
#include "frontends/common/speaker_stream.h"

#include <algorithm>

namespace common {

SpeakerStream::SpeakerStream(int sampleRate, int bufferFrames)
    : sampleRate_(sampleRate), bufferFrames_(bufferFrames), synth_(sampleRate), clock_(sampleRate, bufferFrames) {}

void SpeakerStream::apply(const SoundChange& change) {
  timeline_.apply(change);
  // A stop can only bring the end earlier, so stopping after the last sound has ended does not put
  // off the rest.
  if (change.kind == SoundChange::Kind::Scheduled)
    soundEnd_ = std::max(soundEnd_, change.event.end());
  else
    soundEnd_ = std::min(soundEnd_, change.stopAt);
}

AudioClock::Block SpeakerStream::fill(std::span<float> out, double now, bool muted) {
  if (fresh_) {
    fresh_ = false;
    const double target = now - clock_.delaySeconds();
    // The first audible sound not over by target - 0.1 sets the start. With target 5.00, one begun
    // at 4.95 gives 4.95, one begun at 4.80 gives 4.90, and one still to come leaves 5.00.
    double from = target;
    for (const console::SoundEvent& event : timeline_.events()) {
      if (!event.audible() || event.start + event.soundingSeconds <= target - kMostLateStart) continue;
      from = std::clamp(event.start, target - kMostLateStart, target);
      break;
    }
    // Quiet is counted from the first buffer, at the latest.
    if (filledUntil_ == -std::numeric_limits<double>::infinity()) soundEnd_ = std::max(soundEnd_, from);
    if (resumed_)
      clock_.resumeAt(now, from);
    else
      clock_.startAt(now, from);
  }
  const AudioClock::Block block = clock_.next(now, static_cast<int>(out.size()));
  timeline_.forgetBefore(block.start);
  synth_.render(out, block.start, block.step, timeline_.events(), muted);
  filledUntil_ = block.start + block.step * static_cast<double>(out.size());
  return block;
}

void SpeakerStream::restart(int sampleRate, int bufferFrames) {
  // The same device as before (the usual case) keeps the rate it was
  // measured at; another is measured anew.
  resumed_ = !fresh_ && sampleRate == sampleRate_ && bufferFrames == bufferFrames_;
  if (!resumed_) clock_ = AudioClock(sampleRate, bufferFrames);
  if (sampleRate != sampleRate_) synth_ = SpeakerSynth(sampleRate);
  sampleRate_ = sampleRate;
  bufferFrames_ = bufferFrames;
  fresh_ = true;
}

}  // namespace common
