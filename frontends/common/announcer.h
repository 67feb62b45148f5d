// The screen reader's announcer: from the console's screen and the words a
// program gives for its picture it makes what a listener needs, when the
// program waits for a key (or the screen has been still a moment): the rows
// that changed since the last announcement, in reading order, as plain text.
// Box and shade glyphs are silent, runs of blanks one pause, letters spaced
// out read as words, and what the screen shows only by colour, blinking or
// a marker glyph is said in words. The echo of the keys just typed is never
// announced, nor a row's text again when it has not changed.
//
// A front end makes one only when the reader is asked for; without one
// nothing of this runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"

namespace common {

class Announcer {
 public:
  // A still screen this long is announced even while the program polls.
  static constexpr double kQuietSeconds = 0.15;
  // A screen that never stands still (a flight) is announced this often.
  static constexpr double kBusySeconds = 1.0;

  explicit Announcer(const console::Console& console);

  // Called from the device's waits: `waitsForKey` when the program waits for
  // a key with nothing else to do. Returns the lines to announce now (none
  // when nothing is due).
  std::vector<std::string> look(double now, bool waitsForKey);
  // Something changed that is not announced yet (a look is due again).
  bool pending() const { return pending_; }
  // A key going to the program: its echo will not be announced.
  void keyTyped(const std::string& key);

  // The keys of the reader.
  std::vector<std::string> repeatLast() const;   // the last announcement again
  std::vector<std::string> wholeScreen() const;  // every row with text, and the description
  std::vector<std::string> describeBoard() const;

  // One row as it is spoken (UTF-8, empty for a row with nothing to say).
  std::string spokenRow(int row) const;

 private:
  std::vector<std::string> spokenDescription() const;
  bool onlyEcho() const;
  std::vector<std::string> announceChanges();

  const console::Console& console_;
  console::Language language_;
  std::uint64_t seenVersion_ = ~std::uint64_t{0};
  std::uint64_t seenDescription_ = ~std::uint64_t{0};
  std::uint64_t seenDescriptionAtAnnouncement_ = ~std::uint64_t{0};
  bool pending_ = false;
  double pendingSince_ = 0.0;
  double lastChange_ = 0.0;
  std::array<std::string, console::kRows> announcedRows_{};
  std::vector<std::string> announcedDescription_;
  // The cells as they stood at the last announcement, and the keys typed since.
  std::array<console::Cell, console::kRows * console::kMaxColumns> cellsThen_{};
  std::string typed_;
  std::vector<std::string> last_;
};

}  // namespace common
