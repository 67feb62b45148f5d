// The terminal's keys: its bytes decoded into the console's keys, a held
// key's repeats at a PC's pace, the fast-forward key, F12, and the locks
// (the Linux console's lights, those the kitty keyboard protocol reports
// with every key, or a Caps Lock of the front end's own).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"
#include "console/language.h"
#include "frontends/common/lock_sync.h"
#include "frontends/common/repeat_thinner.h"
#include "frontends/common/run_clock.h"
#include "frontends/common/typematic.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/own_caps_lock.h"

namespace terminal {

// What the keys ask of the rest of the terminal front end.
class InputHost {
 public:
  virtual ~InputHost() = default;
  // Caps Lock and Num Lock as the terminal knows them; false when it cannot tell.
  virtual bool lockState(bool& capsLock, bool& numLock) = 0;
  // Bytes for the terminal (a question about what it speaks).
  virtual void write(std::string_view bytes) = 0;
  // The terminal speaks the kitty keyboard protocol: turn it on.
  virtual void pushKeyboardProtocol() = 0;
  // The own lock, or whether there is one, changed: the title says so.
  virtual void locksChanged() = 0;
  // F12 was pressed.
  virtual void screenshot() = 0;
  // A screen reader's keys are taken out of `keys` (with --reader).
  virtual void readerKeys(std::vector<std::string>& keys) = 0;
};

class TerminalInput {
 public:
  // A terminal's repeats of a held key begin after about half a second (X's
  // 660 ms at most): the fast-forward key counts as held this long after each.
  static constexpr double kFastForwardHoldSeconds = 0.75;
  static constexpr int kInterruptExitCode = 130;  // Ctrl+C, as a shell reports it

  TerminalInput(InputHost& host, common::RunClock& clock) : host_(host), clock_(clock) {}

  // The locks follow the terminal's where it tells them; elsewhere the own
  // lock starts as the keyboard has it (off, unless --caps) and the
  // terminal is asked whether it speaks the kitty keyboard protocol.
  void attach(console::Keyboard& keyboard);
  void detach();

  // Whether the terminal was asked about the kitty keyboard protocol at the start.
  bool askedKeyboardProtocol() const { return lockSource_ != LockSource::LinuxConsole; }
  // The own lock's line (the title's start, beneath the screen); empty
  // where the real lock is known.
  std::string lockHint(console::Language language) const;

  // Bytes the terminal sent, read at `t`. Ctrl+C throws console::RunEnd.
  void feed(std::string_view bytes, double t);
  // After a wait: a lone Esc whose time ran out, the held keys' repeats,
  // the Linux console's lights, the end of a held Tab.
  void settle(double t);
  // When settle() next has something to do (infinity when nothing).
  double nextWakeAt() const;
  // Ctrl+C ended the run.
  bool interrupted() const { return interrupted_; }

 private:
  // Where the console's lock flags come from.
  enum class LockSource {
    Own,           // nothing tells the real locks: the front end keeps its own Caps Lock
    LinuxConsole,  // the Linux virtual console's keyboard lights
    Keys,          // every key of the kitty keyboard protocol carries them
  };

  void take(DecodedInput input, double t);
  void followChanges(const std::vector<DecodedInput::KeyChange>& changes, double t);
  void typeRepeats(double t);
  void lockWanted();
  bool screenshotKeyPressed(double t);
  void pollLocks();
  bool numLockOn() const;
  void setLocks(bool caps, bool num);

  InputHost& host_;
  common::RunClock& clock_;
  console::Keyboard* keyboard_ = nullptr;
  KeyDecoder decoder_;
  LockSource lockSource_ = LockSource::Own;
  common::LockSync locks_;
  OwnCapsLock ownCaps_;
  bool capsForProgram_ = false;  // the own lock was switched on for a program
  common::RepeatThinner repeats_;
  double lastScreenshotKeyAt_ = -1e9;  // F12's last arrival, press or repeat
  common::Typematic typematic_;
  bool releasesHeard_ = false;     // the terminal tells when a key is let go
  double fastForwardUntil_ = 0.0;  // console time at which a held Tab counts as let go
  static constexpr long kNoTab = -1;
  long heldTabId_ = kNoTab;  // the Tab held down, where the terminal tells its release
  bool interrupted_ = false;
};

}  // namespace terminal
