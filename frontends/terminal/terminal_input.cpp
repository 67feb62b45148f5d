#include "frontends/terminal/terminal_input.h"

#include <algorithm>
#include <limits>

#include "console/errors.h"

namespace terminal {

void TerminalInput::attach(console::Keyboard& keyboard) {
  keyboard_ = &keyboard;
  bool caps = false;
  bool num = false;
  if (host_.lockState(caps, num)) {
    lockSource_ = LockSource::LinuxConsole;
    locks_.attach(keyboard, common::lockFlags(caps, num));
  } else {
    // Off at the start, unless the command line asked for it (--caps).
    ownCaps_.setOn((keyboard.lockFlags() & console::kCapsLockBit) != 0);
    locks_.attach(keyboard, common::lockFlags(ownCaps_.on(), numLockOn()));
    host_.locksChanged();
    // Terminals that speak the kitty keyboard protocol tell the locks with every key.
    host_.write(kAskKeyboardProtocol);
  }
  keyboard.setLockReadListener([this] { lockWanted(); });
}

void TerminalInput::detach() {
  if (keyboard_) keyboard_->setLockReadListener({});
  keyboard_ = nullptr;
}

std::string TerminalInput::lockHint(console::Language language) const {
  return lockSource_ == LockSource::Own ? capsLockHint(ownCaps_.on(), capsForProgram_, language) : std::string();
}

void TerminalInput::feed(std::string_view bytes, double t) { take(decoder_.feed(bytes, t), t); }

void TerminalInput::settle(double t) {
  take(decoder_.flush(t), t);
  typeRepeats(t);
  pollLocks();
  if (fastForwardUntil_ > 0 && t >= fastForwardUntil_) {
    fastForwardUntil_ = 0;
    clock_.setFastForward(false);
  }
}

double TerminalInput::nextWakeAt() const {
  double wakeAt = typematic_.nextAt();
  if (decoder_.pending()) wakeAt = std::min(wakeAt, decoder_.deadline());
  if (fastForwardUntil_ > 0) wakeAt = std::min(wakeAt, fastForwardUntil_);
  return wakeAt;
}

void TerminalInput::take(DecodedInput input, double t) {
  if (!keyboard_) return;
  if (input.interrupt) {
    interrupted_ = true;
    throw console::RunEnd{kInterruptExitCode};
  }
  if (input.keyboardProtocol) {
    host_.pushKeyboardProtocol();
    decoder_.setKeyboardProtocol(true);
  }
  if (input.locksReported) {
    lockSource_ = LockSource::Keys;
    host_.locksChanged();
    setLocks(input.capsLock, input.numLock);
  }
  if (input.focusLost) {
    // Its releases go to another window now, a held Tab's among them.
    typematic_.releaseAll();
    if (heldTabId_ != kNoTab) {
      heldTabId_ = kNoTab;
      clock_.setFastForward(false);
    }
  }
  if (std::erase(input.keys, console::extendedKey(console::keycode::kF12)) > 0 && screenshotKeyPressed(t))
    host_.screenshot();
  // Tab is the fast-forward key. A terminal tells no release: the key is
  // held while its repeats keep coming, and a little past the last.
  if (std::erase(input.keys, std::string("\t")) > 0) {
    clock_.setFastForward(true);
    fastForwardUntil_ = clock_.now() + kFastForwardHoldSeconds * common::PacedTime::kFastForwardRate;
  }
  // Where the terminal tells releases, the key is held until its release,
  // which brings no text: it is known by the key's number.
  for (DecodedInput::KeyChange& change : input.changes) {
    if (change.down ? std::erase(change.keys, std::string("\t")) == 0 : change.id != heldTabId_) continue;
    heldTabId_ = change.down ? change.id : kNoTab;
    clock_.setFastForward(change.down);
    fastForwardUntil_ = 0;
  }
  host_.readerKeys(input.keys);
  if (lockSource_ == LockSource::Own) {
    if (ownCaps_.apply(input.keys)) {
      capsForProgram_ = false;
      setLocks(ownCaps_.on(), numLockOn());
      host_.locksChanged();
    }
  } else {
    // Where the real lock is known, the lock's key has nothing to switch.
    std::erase(input.keys, std::string(kCapsLockKey));
  }
  for (const DecodedInput::KeyChange& change : input.changes)
    if (!change.down) releasesHeard_ = true;
  for (const std::string& key : input.keys) {
    // A held key repeats at a PC's pace, whatever the terminal's own.
    const bool extended = key.size() == 2 && key[0] == '\0';
    if (releasesHeard_ || !extended || repeats_.admit(key, t)) keyboard_->press(key);
  }
  if (releasesHeard_) followChanges(input.changes, t);
}

// Where the terminal tells releases (the kitty keyboard protocol), held
// keys repeat from the same typematic as the window's.
void TerminalInput::followChanges(const std::vector<DecodedInput::KeyChange>& changes, double t) {
  typeRepeats(t);
  for (const DecodedInput::KeyChange& change : changes) {
    if (change.down) {
      typematic_.keyDown(static_cast<int>(change.id), change.keys, t);
    } else {
      typematic_.keyUp(static_cast<int>(change.id));
    }
  }
}

void TerminalInput::typeRepeats(double t) {
  if (!keyboard_) return;
  typematic_.typeDue(t, [&](const std::string& key) { keyboard_->press(key); });
}

// A program reads the lock: one that waits for it (the capitals request)
// finds the own lock switched on, and the title and the row beneath say so.
void TerminalInput::lockWanted() {
  if (lockSource_ != LockSource::Own || ownCaps_.on() || !keyboard_) return;
  ownCaps_.setOn(true);
  capsForProgram_ = true;
  setLocks(true, numLockOn());
  host_.locksChanged();
}

// F12 acts on its press, as in the window. A terminal that tells no
// releases sends a held key again and again, each soon after the last
// (its first repeat within its repeat delay): those are repeats.
bool TerminalInput::screenshotKeyPressed(double t) {
  const bool pressed = releasesHeard_ || t - lastScreenshotKeyAt_ >= common::RepeatThinner::kFirstRepeatSeconds;
  lastScreenshotKeyAt_ = t;
  return pressed;
}

void TerminalInput::pollLocks() {
  if (lockSource_ != LockSource::LinuxConsole || !keyboard_) return;
  bool caps = false;
  bool num = false;
  if (host_.lockState(caps, num)) setLocks(caps, num);
}

bool TerminalInput::numLockOn() const { return (keyboard_->lockFlags() & console::kNumLockBit) != 0; }

void TerminalInput::setLocks(bool caps, bool num) { locks_.see(keyboard_, common::lockFlags(caps, num)); }

}  // namespace terminal
