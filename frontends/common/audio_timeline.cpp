#include "frontends/common/audio_timeline.h"

#include <algorithm>

namespace common {

void AudioTimeline::apply(const SoundChange& change) {
  if (change.kind == SoundChange::Kind::Scheduled) {
    // Only a stalled device lets the timeline fill: its oldest sound is past.
    if (count_ == kCapacity) dropOldest();
    events_[count_++] = change.event;
    return;
  }
  const double now = change.stopAt;
  // Events are in time order: those not begun by `now` are at the end.
  while (count_ > 0 && events_[count_ - 1].start >= now) --count_;
  for (std::size_t i = 0; i < count_; ++i) {
    console::SoundEvent& event = events_[i];
    if (event.end() <= now) continue;
    event.seconds = now - event.start;
    event.soundingSeconds = std::min(event.soundingSeconds, event.seconds);
  }
}

void AudioTimeline::forgetBefore(double t) {
  std::size_t ended = 0;
  while (ended < count_ && events_[ended].end() < t) ++ended;
  std::copy(events_.begin() + static_cast<std::ptrdiff_t>(ended), events_.begin() + static_cast<std::ptrdiff_t>(count_),
            events_.begin());
  count_ -= ended;
}

void AudioTimeline::dropOldest() {
  std::copy(events_.begin() + 1, events_.begin() + static_cast<std::ptrdiff_t>(count_), events_.begin());
  --count_;
}

}  // namespace common
