// The speaker's timeline as the audio thread keeps it: the events still to
// sound, in time order, in storage fixed at the start, changed only by the
// messages the program's thread sends.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "console/speaker.h"

namespace common {

struct SoundChange {
  enum class Kind { Scheduled, Stopped };
  Kind kind = Kind::Scheduled;
  console::SoundEvent event;  // Scheduled: the new event
  double stopAt = 0.0;        // Stopped: every sound stops here
};

class AudioTimeline {
 public:
  // Far more than can be pending: 32 queued entries and a foreground tone,
  // and what sounded in the last few buffers.
  static constexpr std::size_t kCapacity = 512;

  void apply(const SoundChange& change);
  // Forgets the events that ended before `t`.
  void forgetBefore(double t);
  std::span<const console::SoundEvent> events() const { return {events_.data(), count_}; }

 private:
  void dropOldest();
  std::array<console::SoundEvent, kCapacity> events_{};
  std::size_t count_ = 0;
};

}  // namespace common
