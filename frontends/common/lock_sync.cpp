/*
 * Carries the keyboard's real locks into the console's flags, keeping the last real state in seen_
 * so that see ignores a repeated report.
 */
#include "frontends/common/lock_sync.h"

namespace common {

void LockSync::attach(console::Keyboard& keyboard, std::optional<std::uint8_t> locksNow) {
  if (locksNow) seen_ = locksNow;
  if (seen_) keyboard.setLockFlags(keyboard.lockFlags() | *seen_);
}

void LockSync::see(console::Keyboard* keyboard, std::uint8_t locks) {
  if (seen_ == locks) return;
  const bool first = !seen_;
  seen_ = locks;
  if (!keyboard) return;
  // The first sighting only adds: a Caps Lock flag already set survives locks of 0, which later
  // would clear it.
  const std::uint8_t flags = first ? static_cast<std::uint8_t>(keyboard->lockFlags() | locks) : locks;
  if (flags == keyboard->lockFlags()) return;
  keyboard->setLockFlags(flags);
  keyboard->noteLockChange();
}

void LockSync::takeOver(console::Keyboard& keyboard, std::uint8_t flags) {
  seen_ = static_cast<std::uint8_t>(flags & (console::kCapsLockBit | console::kNumLockBit));
  if (flags == keyboard.lockFlags()) return;
  keyboard.setLockFlags(flags);
  keyboard.noteLockChange();
}

}  // namespace common
