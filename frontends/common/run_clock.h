// Console time on a real device: wall time (a steady clock) since the run
// began, the same for the program's thread and the audio thread.
#pragma once

#include <chrono>

namespace common {

class RunClock {
 public:
  double now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
  // The run begins now (after what a front end showed before it).
  void restart() { start_ = std::chrono::steady_clock::now(); }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace common
