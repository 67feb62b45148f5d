// A front end as the runner sees it: it provides the device (console time,
// waiting, events) and, once the console exists, shows, sounds and feeds it.
#pragma once

#include <string>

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
  // The programs have ended, back to the operating system (not a closed
  // window or a used-up script). A front end with a person at it may keep
  // the last screen in view until they are done with it; the console is
  // still there.
  virtual void programsEnded() {}
  // The console is about to go: nothing may use it any more (an audio
  // thread reading its speaker stops here).
  virtual void detach() {}
  // A word about the whole run for the front end to show beside the
  // program's name (a replay and its speed). Called before attach.
  virtual void setRunNote(const std::string& note) { (void)note; }
  // A word the front end shows beside the program's name for a while (a
  // run that can be continued).
  virtual void showNote(const std::string& note) { (void)note; }
};

}  // namespace console
