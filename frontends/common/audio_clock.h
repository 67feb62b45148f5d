// Console time for each audio buffer. The sound runs a fixed delay behind
// the console clock, so every event a buffer needs has been scheduled before
// the buffer is rendered, and buffers follow one another seamlessly.
//
// A device's sample clock is not the console's: it may take samples a few
// percent faster or slower than its nominal rate (SDL's disk writer, some
// Bluetooth and PipeWire set-ups). The clock measures the rate at which the
// device really asks for samples (a least-squares line through the recent
// buffer requests) and reads the speaker's timeline at that rate, with a
// small, slow correction that keeps the delay where it should be. Rate
// changes are gentle, so every note keeps its length; only after a stall does
// the position jump.
#pragma once

#include <array>
#include <cstddef>

namespace common {

class AudioClock {
 public:
  AudioClock(int sampleRate, int bufferFrames);

  struct Block {
    double start = 0.0;  // console time of the first sample
    double step = 0.0;   // console seconds per sample
  };
  // The block for a buffer of `frames` asked for at console time `now`.
  Block next(double now, int frames);
  // Before the first buffer: it is read from `position` rather than the
  // delay behind `now`; a lag within kJumpAfter is made up slowly.
  void startAt(double now, double position);
  // The same device starts again after a pause, its first buffer read from
  // `position`: the rate learned before is kept until the new requests span
  // kRelearnSeconds, so the first notes after the pause keep their lengths.
  void resumeAt(double now, double position);
  static constexpr double kRelearnSeconds = 1.0;

  double delaySeconds() const { return delay_; }

  static constexpr double kMargin = 0.015;
  // A device further out than this is not followed: its sound would be
  // audibly fast or slow; the position jumps back now and then instead.
  static constexpr double kMostRateChange = 0.10;
  static constexpr double kJumpAfter = 0.15;
  // Buffers asked for in the first moments (a device filling its queue)
  // tell nothing of its rate.
  static constexpr double kSettleSeconds = 0.05;
  static constexpr double kRateWindowSeconds = 3.0;
  // A position error is made up over this long, and so slowly that the
  // longest note changes its length by less than a millisecond.
  static constexpr double kCatchUpSeconds = 4.0;
  static constexpr double kMostCatchUp = 0.001;

 private:
  struct Request {
    double at = 0.0;      // console time the buffer was asked for
    double frames = 0.0;  // frames asked for before it
  };
  // Console seconds per frame, as the device has taken them lately; the
  // nominal step until enough requests are seen.
  double measuredStep() const;
  void remember(double now);

  double sampleRate_ = 48000.0;
  double delay_ = 0.0;
  double learnedStep_ = 0.0;  // before a pause; 0: none
  double position_ = 0.0;
  double smoothedError_ = 0.0;
  double startedAt_ = 0.0;
  double framesAsked_ = 0.0;
  bool started_ = false;
  std::array<Request, 2048> requests_{};  // a ring of the recent requests
  std::size_t oldest_ = 0;
  std::size_t count_ = 0;
};

}  // namespace common
