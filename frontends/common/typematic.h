// Held keys repeated as a PC keyboard repeats them: the key that went down
// last repeats half a second after it went down, then 10.9 times a second,
// until it is let go or another key goes down (a key let go does not hand
// the repeat back to one still held). Front ends drop the window system's own
// repeats and type these instead: a desktop repeats two or three times as
// fast, and where a program counts every repeat (SKORVATE's fuel) that
// changes the game. Times are console seconds; nothing here knows a window
// system, so any front end with key presses and releases can drive it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace common {

class Typematic {
 public:
  // The PC's defaults: 500 ms before the first repeat, 10.9 repeats a second.
  static constexpr double kDelaySeconds = 0.5;
  static constexpr double kRepeatsPerSecond = 10.9;
  // The BIOS buffer holds 15 keys, so a front end that looks late (the
  // program was busy) catches up with at most this many repeats at once.
  static constexpr int kMostRepeatsAtOnce = 15;

  // One repeat of the held key: it types `keys` (console keys) at `at`.
  struct Repeat {
    double at = 0.0;
    std::vector<std::string> keys;
  };

  // Key `id` went down at `t`; the press itself is typed by the caller. Its
  // repeats type `keys`, which may still be empty and come later through
  // setKeys (a window system reports the text of a press after the press).
  // Another down of the key that is already repeating changes nothing.
  void keyDown(int id, std::vector<std::string> keys, double t);
  // The console keys the press of `id` typed, when it is the repeating key
  // and has none yet.
  void setKeys(int id, std::vector<std::string> keys);
  // Key `id` was let go. Take the repeats due up to the release first.
  void keyUp(int id);
  // Every key let go (the window lost the keyboard, the run ended).
  void releaseAll();

  // The repeats due up to `t`, in order; each is returned once.
  std::vector<Repeat> takeDue(double t);
  // Types the keys of the repeats due up to `t` through `press`, in order.
  template <class Press>
  void typeDue(double t, Press&& press) {
    for (const Repeat& repeat : takeDue(t))
      for (const std::string& key : repeat.keys) press(key);
  }
  // When the next repeat is due; infinity when none is, so a front end
  // waits for it and for nothing else.
  double nextAt() const;

 private:
  std::optional<int> id_;          // the repeating key
  std::vector<std::string> keys_;  // what each repeat types
  double downAt_ = 0.0;
  long long repeats_ = 0;  // repeats since the key went down
};

}  // namespace common
