// A terminal's own key repeats thinned to a PC keyboard's pace, for front
// ends that hear no key releases: a terminal repeats a held key two or three
// times as fast as a PC (xterm 25 times a second), and where a program counts
// every repeat (SKORVATE's fuel) that changes the game. Without releases a
// held key shows as the same key coming again and again, closer together than
// a person taps it (terminals repeat 25 to 33 times a second; a person taps
// at most about 14 times); those keys pass as the PC would repeat them: none
// in the first half second after the press, then at most 10.9 a second. A key
// that comes after a longer pause is a press of its own and always passes; a
// terminal that repeats no faster than the PC (11 a second) passes whole.
// Once a run of repeats has begun, a repeat that comes a little late (the
// terminal or the line between was busy) still belongs to it.
// The terminal's first repeat comes after its own delay (xterm: 0.66 s): a
// run of repeats is counted from the press before it when that came less than
// a second earlier, as the PC would have started repeating meanwhile.
#pragma once

#include <string>

namespace common {

class RepeatThinner {
 public:
  // The same key again within this long is a repeat, not a press.
  static constexpr double kRepeatGapSeconds = 0.06;
  // Within a run of repeats, the same key again within this long is one more.
  static constexpr double kLateRepeatSeconds = 0.12;
  // A run of repeats belongs to the press before it when that came this recently.
  static constexpr double kFirstRepeatSeconds = 1.0;

  // Whether `key`, which came at `t` (seconds), reaches the program.
  bool admit(const std::string& key, double t);

 private:
  std::string key_;
  double lastAt_ = -1e9;       // the key's last arrival
  double lastPressAt_ = -1e9;  // the last arrival after a pause
  double origin_ = 0.0;        // the press the repeats count from
  long long passed_ = 0;       // keys passed since the origin, the press included
  bool inRun_ = false;         // the last key was a repeat
};

}  // namespace common
