// The page's screen reader (reader=1, or the page's "Skärmläsare / Screen
// reader" control): the announcer's lines go to the page's live region, and
// the 25 rows as spoken to an off-screen mirror, kept current at most once a
// frame. The reader's keys (Alt+R, Alt+S, Alt+B, Alt+Q) never reach the
// program. A page without the reader makes none of this.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "frontends/common/announcer.h"
#include "frontends/common/reader_keys.h"

namespace web {

class WebReader {
 public:
  explicit WebReader(const console::Console& console);

  // Whether the page has its reader on (asked once a run).
  static bool wanted();

  // From the front end's waits: what is due is announced.
  void look(double now, bool waitsForKey);
  bool pending() const { return announcer_.pending(); }
  // A key going to the program (its echo is not announced).
  void keyTyped(const std::string& key) { announcer_.keyTyped(key); }
  // The reader's key of Alt and `keyText` (KeyboardEvent.key), or none.
  static std::optional<common::ReaderKey> keyOf(const std::string& keyText);
  void run(common::ReaderKey key);
  // The mirror's rows that changed since the last frame.
  void mirror();

 private:
  common::Announcer announcer_;
  std::array<std::string, console::kRows> mirrored_{};
  bool mirroredOnce_ = false;
};

}  // namespace web
