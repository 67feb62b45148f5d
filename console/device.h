// What the console needs from a front end: console time and a way to let it
// pass. The headless device jumps through time; real devices sleep, read
// their events (keys go into the console's keyboard) and present the screen.
#pragma once

#include <limits>

namespace console {

class Device {
 public:
  virtual ~Device() = default;

  // Console time in seconds since the run started.
  virtual double now() = 0;

  // Lets console time pass until `until` (a real device sleeps, handling its
  // events meanwhile). With `wakeOnInput` a real device returns as soon as a
  // key has arrived or a lock has changed. May throw RunEnd.
  virtual void waitUntil(double until, bool wakeOnInput) = 0;

  // How much console time a look that finds nothing new lets pass (a poll
  // with no key, a read of the clock). A real device wakes at once for input,
  // so it may take longer looks and spare the processor the wakeups.
  virtual double lookSeconds() const { return kDefaultLookSeconds; }
  static constexpr double kDefaultLookSeconds = 0.005;

  // Scripted runs end when the script is used up and the program waits for
  // keys that will never come; a person at a real device may still type.
  virtual bool endsWhenScriptIsDone() const { return false; }

  // The run goes on from console time `t`: a continued run caught up
  // silently to there, or a replay taken over at a pace of its own. The
  // device's clock reads `t` now and runs on from it.
  virtual void resumeAt(double t) { (void)t; }

  static constexpr double kForever = std::numeric_limits<double>::infinity();
};

}  // namespace console
