// Gamepads in the window: SDL's game controllers, those SDL knows a mapping
// for (its own list, and SDL_GAMECONTROLLERCONFIG for others), opened when
// they are plugged in and closed when they go. Their buttons (the left stick
// as the d-pad) come out as common::PadButton downs and ups; what they type
// is the common mapping's (frontends/common/gamepad.h).
//
// SDL reads pads while it pumps its events, not through the display's
// connection the window waits on: while a pad is open the window looks at
// SDL's queue kPadLookSeconds apart. With none it does not wake for pads at
// all: a pad plugged in makes a device node in /dev/input, which wakes the
// wait (plugWatch). With no /dev/input (a container) no pad can come but
// those there at the start and SDL's virtual one.
//
// With KAVALUNA_PAD_KEYS set to a key script, a virtual pad of SDL's plays
// it (common::PadKeyPlayer): each key by its buttons, the next when the
// program looks for a key and finds none. The checks play the programs so.
// With KAVALUNA_PAD_PLAIN set as well, the virtual pad is a plain stick
// SDL knows no mapping for, which works only as SDL_GAMECONTROLLERCONFIG
// maps it. A stick without a mapping is named on stderr with its GUID, for
// the mapping's line.
#pragma once

#include <SDL.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/common/gamepad.h"
#include "frontends/common/pad_script.h"

namespace window {

struct PadChange {
  common::PadButton button = common::PadButton::A;
  bool down = true;
};

class WindowPad {
 public:
  static constexpr double kPadLookSeconds = 0.01;

  WindowPad();
  ~WindowPad();
  WindowPad(const WindowPad&) = delete;
  WindowPad& operator=(const WindowPad&) = delete;

  // An event of SDL's: a pad's button, stick, plugging in or out. Returns the
  // buttons that went down or up.
  std::vector<PadChange> handle(const SDL_Event& event);
  // SDL's queue was read at `t`; when it should be read again for the pads.
  void pumped(double t);
  // A descriptor that becomes readable when a device comes or goes, -1 when
  // there is none to watch.
  int plugWatch() const { return plugWatch_; }
  double nextLookAt(double t) const;
  // The virtual pad moves on at `t`: a button of the key it types goes down
  // or up, and once they are all up, when the program is `looking` for a key
  // and found none, the next key's first. True when it changed a button
  // (SDL's queue should be read). `yesNoAsked`: the program asks a
  // yes-or-no question.
  bool drive(double t, const std::string& program, bool capsLock, bool yesNoAsked, bool looking);
  bool connected() const { return !controllers_.empty(); }

 private:
  void open(int deviceIndex);
  void attachVirtualPad(const char* keys);

  bool initialised_ = false;
  int plugWatch_ = -1;
  std::vector<SDL_GameController*> controllers_;
  bool stickDown_[4] = {};  // the left stick as Up, Down, Left, Right
  double lastPumpAt_ = 0.0;
  // The virtual pad and the buttons it is still to press, one change a look.
  SDL_Joystick* virtualPad_ = nullptr;
  bool plain_ = false;  // a plain stick, mapped by SDL_GAMECONTROLLERCONFIG
  std::unique_ptr<common::PadKeyPlayer> player_;
  std::deque<PadChange> pending_;
};

}  // namespace window
