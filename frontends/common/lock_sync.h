// The console's Caps Lock and Num Lock follow the keyboard's real locks, by
// one rule for every front end that can see them:
//  - at the start, the locks the keyboard has add to those the run starts
//    with (a --caps stays on until the lock itself changes);
//  - after that only a change of the real locks counts, and it replaces the
//    console's flags, so a lock a key script toggled stays as it is until the
//    person touches a lock;
//  - a change that leaves the console's flags as they are is no change.
#pragma once

#include <cstdint>
#include <optional>

#include "console/keyboard.h"

namespace common {

inline std::uint8_t lockFlags(bool capsLock, bool numLock) {
  return static_cast<std::uint8_t>((capsLock ? console::kCapsLockBit : 0) | (numLock ? console::kNumLockBit : 0));
}

class LockSync {
 public:
  // The front end meets a new console: the locks known by then (`locksNow`,
  // or those last seen) add to its flags.
  void attach(console::Keyboard& keyboard, std::optional<std::uint8_t> locksNow = std::nullopt);
  // The real locks as the front end sees them now; `keyboard` is null while
  // no console is attached (the locks are remembered for the next one).
  void see(console::Keyboard* keyboard, std::uint8_t locks);
  // The front end sets the flags itself (an on-screen Caps Lock): the
  // keyboard's flags become `flags`, and its locks count as the ones seen.
  void takeOver(console::Keyboard& keyboard, std::uint8_t flags);

 private:
  std::optional<std::uint8_t> seen_;
};

}  // namespace common
