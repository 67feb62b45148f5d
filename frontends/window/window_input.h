// The window's keys and pads: SDL's key presses, text and pad buttons into
// the console's keys, held ones repeating from the typematic on the
// console's clock, the locks following the keyboard's, and at the last
// screen the key that closes it.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "frontends/common/gamepad.h"
#include "frontends/common/lock_sync.h"
#include "frontends/common/run_clock.h"
#include "frontends/common/typematic.h"
#include "frontends/window/run_trace.h"
#include "frontends/window/window_front_end.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_pad.h"

namespace window {

// What the keys ask of the rest of the window front end.
class WindowInputHost {
 public:
  virtual ~WindowInputHost() = default;
  // A command the window keeps: full screen, the sound, a screenshot, fast-forward.
  virtual void run(WindowCommand command) = 0;
  // The pad came into use or went out of it, or its picker changed: the title says what it does.
  virtual void padChanged() = 0;
};

class WindowInput {
 public:
  WindowInput(WindowInputHost& host, common::RunClock& clock, WindowCounters& counters, RunTrace& trace);

  void attach(console::Console& console);
  void detach() { console_ = nullptr; }

  // A key, text or pad event from SDL's queue.
  void handle(const SDL_Event& event);
  // The window lost the focus: its held keys' releases go elsewhere.
  void focusLost();
  // The programs have ended: the last screen stays until a key pressed from now on.
  void end();

  // SDL's queue was read at `t` (pads are read as SDL pumps its events).
  void pumped(double t) { pad_->pumped(t); }
  // The locks as the keyboard has them, and the held keys' repeats due by `t`.
  void settle(double t);
  // Drives the pads' own reading; true when SDL's queue must be read again.
  bool drivePad(double t, bool looking);
  // When a held key repeats next or a pad wants reading.
  double nextWakeAt(double t) const;
  bool padDue(double t) const { return pad_->nextLookAt(t) <= t; }
  int padPlugWatch() const { return pad_->plugWatch(); }
  // What the pad does in `program`, for the title, while the pad is the
  // last thing used (a picker open for the program before closes).
  std::optional<std::string> padNote(const std::string& program);

 private:
  void handleKeyDown(const SDL_KeyboardEvent& event);
  void handleText(const char* text);
  void typeRepeats(double t);
  void padButton(const PadChange& change);
  void usePad(bool inUse);
  void press(const std::string& key);

  WindowInputHost& host_;
  common::RunClock& clock_;
  WindowCounters& counters_;
  RunTrace& trace_;
  console::Console* console_ = nullptr;
  common::LockSync locks_;
  common::Typematic typematic_;
  bool textIsRepeat_ = false;  // the text input that follows is the system's repeat
  SDL_Scancode lastDown_ = SDL_SCANCODE_UNKNOWN;
  std::unique_ptr<WindowPad> pad_;
  common::Gamepad gamepad_;
  bool padInUse_ = false;  // the pad was the last thing used: the title says what it does
  // The programs have ended and the last screen stays until a key pressed
  // after this SDL tick count.
  bool ended_ = false;
  Uint32 endedAtTicks_ = 0;
};

}  // namespace window
