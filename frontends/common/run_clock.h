// Console time on a real device: wall time (a steady clock) since the run
// began, the same for the program's thread and the audio thread; while the
// fast-forward key is held it runs at PacedTime's fast pace.
#pragma once

#include <atomic>
#include <chrono>

#include "frontends/common/paced_time.h"

namespace common {

// One writer (the program's thread) and readers on any thread, the audio
// callback among them: a sequence count instead of a lock, so a reader never
// waits on the writer.
class RunClock {
 public:
  double now() const {
    for (;;) {
      const unsigned before = sequence_.load(std::memory_order_acquire);
      if (before & 1u) continue;  // a change is being written
      const PacedTime paced{base_.load(std::memory_order_relaxed), anchor_.load(std::memory_order_relaxed),
                            fast_.load(std::memory_order_relaxed)};
      std::atomic_thread_fence(std::memory_order_acquire);
      if (sequence_.load(std::memory_order_relaxed) == before) return paced.at(wall());
    }
  }
  // The run begins now (after what a front end showed before it).
  void restart() { resumeAt(0.0); }
  // The clock reads `seconds` now and runs on from there, at the same pace.
  void resumeAt(double seconds) {
    change([&](PacedTime& paced) { paced.restartAt(wall(), seconds); });
  }
  // The fast-forward key is held (or let go).
  void setFastForward(bool fast) {
    change([&](PacedTime& paced) { paced.setFast(wall(), fast); });
  }
  bool fastForward() const { return fast_.load(std::memory_order_relaxed); }

 private:
  double wall() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count(); }
  template <typename Change>
  void change(Change&& what) {
    PacedTime paced{base_.load(std::memory_order_relaxed), anchor_.load(std::memory_order_relaxed),
                    fast_.load(std::memory_order_relaxed)};
    what(paced);
    sequence_.fetch_add(1, std::memory_order_acq_rel);
    base_.store(paced.base(), std::memory_order_relaxed);
    anchor_.store(paced.anchor(), std::memory_order_relaxed);
    fast_.store(paced.fast(), std::memory_order_relaxed);
    sequence_.fetch_add(1, std::memory_order_release);
  }

  const std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
  std::atomic<unsigned> sequence_{0};
  std::atomic<double> base_{0.0};
  std::atomic<double> anchor_{0.0};
  std::atomic<bool> fast_{false};
};

}  // namespace common
