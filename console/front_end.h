// A front end as the runner sees it: it provides the device (console time,
// waiting, events) and, once the console exists, shows, sounds and feeds it.
#pragma once

#include "console/device.h"

namespace console {

class Console;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual Device& device() = 0;
  // The console this front end serves: keys go into its keyboard, its screen
  // and speaker are shown and sounded. Called once, before any program runs.
  virtual void attach(Console& console) = 0;
  // The console is about to go: nothing may use it any more (an audio
  // thread reading its speaker stops here).
  virtual void detach() {}
};

}  // namespace console
