// Console time on a real device: wall time (a steady clock) since the run
// began, the same for the program's thread and the audio thread; while the
// fast-forward key is held it runs at PacedTime's fast pace.
#pragma once

#include <chrono>
#include <mutex>

#include "frontends/common/paced_time.h"

namespace common {

class RunClock {
 public:
  double now() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return paced_.at(wall());
  }
  // The run begins now (after what a front end showed before it).
  void restart() {
    const std::lock_guard<std::mutex> lock(mutex_);
    paced_.restartAt(wall(), 0.0);
  }
  // The fast-forward key is held (or let go).
  void setFastForward(bool fast) {
    const std::lock_guard<std::mutex> lock(mutex_);
    paced_.setFast(wall(), fast);
  }
  bool fastForward() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return paced_.fast();
  }

 private:
  double wall() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count(); }

  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
  mutable std::mutex mutex_;
  PacedTime paced_;
};

}  // namespace common
