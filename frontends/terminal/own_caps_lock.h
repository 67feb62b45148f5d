// A Caps Lock of the terminal front end's own, for terminals that cannot tell
// the real one (most of them, and every one inside tmux or over SSH): there
// pressing Caps Lock sends nothing, so the lock is kept here instead. It is on
// at the start, F12 switches it, and while it is on letters arrive as a PC
// with Caps Lock on delivers them: a letter typed small comes as a capital and
// one typed with Shift as a small letter.
#pragma once

#include <string>
#include <vector>

namespace terminal {

// The key that switches the lock, as the PC's extended keyboard numbers F12.
inline constexpr int kCapsLockKeyCode = 134;

class OwnCapsLock {
 public:
  bool on() const { return on_; }

  // The keys the console gets for `keys` from the terminal: the switching key
  // toggles the lock and types nothing; letters follow the lock. Returns
  // whether the lock changed.
  bool apply(std::vector<std::string>& keys);

 private:
  bool on_ = true;
};

// The other case of a code page 437 letter; any other key as it is.
std::string otherCase(const std::string& key);

// One line for beneath the screen: the lock's state and the key that switches it.
std::string capsLockHint(bool on);

}  // namespace terminal
