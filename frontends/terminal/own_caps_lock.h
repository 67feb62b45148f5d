// A Caps Lock of the terminal front end's own, for terminals that cannot tell
// the real one (most of them, and every one inside tmux or over SSH): there
// pressing Caps Lock sends nothing the program could see, and the real lock
// only changes the letters the terminal sends. So the two never work against
// each other: a capital from the terminal always arrives as a capital, and the
// own lock only raises small letters. It is off at the start (a name is typed
// as it is typed), Ctrl+L switches it, and the front end switches it on for a
// program that waits for the lock.
#pragma once

#include <string>
#include <vector>

#include "console/language.h"

namespace terminal {

// The key that switches the lock: Ctrl+L, a key no front end gives any other meaning.
inline constexpr char kCapsLockKey[] = "\x0c";

class OwnCapsLock {
 public:
  bool on() const { return on_; }
  void setOn(bool on) { on_ = on; }

  // The keys the console gets for `keys` from the terminal: the switching key
  // toggles the lock and types nothing; small letters are raised while the
  // lock is on. Returns whether the lock changed.
  bool apply(std::vector<std::string>& keys);

 private:
  bool on_ = false;
};

// The capital of a small code page 437 letter; any other key as it is.
std::string raised(const std::string& key);

// One line for beneath the screen and the start of the title: the lock's
// state (first, so a title cut short still shows it) and the key that
// switches it; `forProgram` when the front end switched it on for a program.
// In the run's language (the word table's caps_ texts).
std::string capsLockHint(bool on, bool forProgram = false, console::Language language = console::Language::Swedish);

}  // namespace terminal
