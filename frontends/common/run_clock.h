// Console time on a real device: wall time (a steady clock) since the run
// began, the same for the program's thread and the audio thread.
#pragma once

#include <atomic>
#include <chrono>

namespace common {

class RunClock {
 public:
  using Clock = std::chrono::steady_clock;
  double now() const {
    const Clock::time_point start{Clock::duration(start_.load(std::memory_order_relaxed))};
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
  // The run begins now (after what a front end showed before it).
  void restart() { resumeAt(0.0); }
  // The clock reads `seconds` now and runs on from there (the audio thread
  // reads it meanwhile).
  void resumeAt(double seconds) {
    const auto offset = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    start_.store((Clock::now() - offset).time_since_epoch().count(), std::memory_order_relaxed);
  }

 private:
  std::atomic<Clock::rep> start_{Clock::now().time_since_epoch().count()};
};

}  // namespace common
