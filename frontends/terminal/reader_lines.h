// The terminal with --reader: no pictures and no full-screen redraw; what
// the screen reader announces is written as lines, one after the other, as
// a screen reader and a braille display follow them best (over SSH too).
// Its keys never reach the program: Alt+R says the last announcement
// again, Alt+S the whole screen, Alt+B the picture's description.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "frontends/common/announcer.h"

namespace terminal {

class ReaderLines {
 public:
  void attach(const console::Console& console);
  void detach();
  // The lines due now, as bytes for the terminal ("" when none).
  std::string look(double now, bool waitsForKey);
  // When to look again for a still screen.
  double nextLookAt(double now) const { return now + common::Announcer::kQuietSeconds; }
  // Takes the reader's keys out of `keys` (Alt+letter comes as Esc and the
  // letter) and returns what they ask for; the other keys are heard as typed.
  std::string takeKeys(std::vector<std::string>& keys);

  // One announcement as terminal lines: printable text, each line ended.
  static std::string asLines(const std::vector<std::string>& lines);

 private:
  std::unique_ptr<common::Announcer> announcer_;
};

}  // namespace terminal
