// A key script played on a pad, for checks and demonstrations: the window's
// virtual pad (KAVALUNA_PAD_KEYS) and the tests type each key of an ordinary
// key script with the buttons that type it in the running program (the
// picker's, for a key no button has), the next key when the program looks for
// a key and finds none, as a key script is typed. A key the pad cannot type
// in the program running waits for one that takes it (a program hands over a
// moment after the key that chose the next), and is an error once it has
// waited kHandOverSeconds: the pad must reach every key a program's screens
// take.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_script.h"
#include "frontends/common/gamepad.h"

namespace common {

// The buttons that type console key `key` (or turn Caps Lock over, for
// "CapsLock") in `program`, with the console's Caps Lock `capsLock`, from a
// closed picker (a letter in the case Caps Lock does not give by turning the
// lock over and back), `yesNoAsked` whether a yes-or-no question is asked;
// nullopt when the pad cannot type it there.
std::optional<std::vector<PadButton>> padRoute(const std::string& key, std::string_view program, bool capsLock,
                                               bool yesNoAsked);

class PadKeyPlayer {
 public:
  explicit PadKeyPlayer(std::vector<console::ScriptItem> items);
  static constexpr double kHandOverSeconds = 5.0;

  // At `t` the program looked for a key and found none: the buttons, each
  // pressed and let go in turn, that type the next key when it is due; none
  // when it is not, or not yet typeable. Throws console::ConsoleError for a
  // key the pad cannot type after kHandOverSeconds.
  std::vector<PadButton> take(double t, std::string_view program, bool capsLock, bool yesNoAsked);
  // The next item itself when it is due at `t` (a key, or a lock toggle), for
  // a comparison with the same keys typed as keys.
  std::optional<console::ScriptItem> takeItem(double t);
  // When the next key is due; infinity when none is left.
  double readyAt() const { return items_.empty() ? kNever : readyAt_; }
  bool done() const { return items_.empty(); }

 private:
  static constexpr double kNever = 1e300;
  void schedule(double from);

  std::deque<console::ScriptItem> items_;
  double readyAt_ = 0.0;
  std::optional<double> untypeableSince_;  // the next key could not be typed from then on
};

}  // namespace common
