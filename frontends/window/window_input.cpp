#include "frontends/window/window_input.h"

#include <algorithm>

#include "console/errors.h"
#include "frontends/common/pad_words.h"

namespace window {

WindowInput::WindowInput(WindowInputHost& host, common::RunClock& clock, WindowCounters& counters, RunTrace& trace)
    : host_(host), clock_(clock), counters_(counters), trace_(trace), pad_(std::make_unique<WindowPad>()) {}

void WindowInput::attach(console::Console& console) {
  console_ = &console;
  // The locks as the keyboard has them now.
  locks_.attach(console.keyboard(), lockFlagsFor(SDL_GetModState()));
}

void WindowInput::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: handleKeyDown(event.key); break;
    case SDL_KEYUP:
      typeRepeats(clock_.now());
      typematic_.keyUp(event.key.keysym.scancode);
      if (event.key.keysym.sym == SDLK_TAB) clock_.setFastForward(false);
      break;
    case SDL_TEXTINPUT: handleText(event.text.text); break;
    default:
      for (const PadChange& change : pad_->handle(event)) padButton(change);
      break;
  }
}

void WindowInput::focusLost() {
  typematic_.releaseAll();
  clock_.setFastForward(false);
}

void WindowInput::end() {
  ended_ = true;
  endedAtTicks_ = SDL_GetTicks();
  typematic_.releaseAll();
}

void WindowInput::settle(double t) {
  // SDL keeps the lock state from key presses and from the keyboard's state
  // whenever the window gains focus; a change made elsewhere shows there.
  locks_.see(console_ ? &console_->keyboard() : nullptr, lockFlagsFor(SDL_GetModState()));
  typeRepeats(t);
}

bool WindowInput::drivePad(double t, bool looking) {
  return console_ &&
         pad_->drive(t, console_->runningProgram(), console_->keyboard().lockFlags() & console::kCapsLockBit,
                     console_->yesNoAsked(), looking && console_->keyboard().empty());
}

double WindowInput::nextWakeAt(double t) const { return std::min(typematic_.nextAt(), pad_->nextLookAt(t)); }

std::optional<std::string> WindowInput::padNote(const std::string& program) {
  gamepad_.follow(program);  // a picker open for the program before closes
  if (!padInUse_ || !console_) return std::nullopt;
  return common::padNote(gamepad_, program, console_->yesNoAsked(), console_->options().language);
}

void WindowInput::handleKeyDown(const SDL_KeyboardEvent& event) {
  // Held keys repeat from the typematic on the console's clock; the
  // system's repeats, and the text they bring, are dropped.
  textIsRepeat_ = event.repeat != 0;
  if (event.repeat) return;
  usePad(false);
  const KeyDownAction action = actionForKeyDown(event.keysym.sym, event.keysym.mod);
  if (ended_) {
    // A key typed ahead of the end is no answer to the last screen.
    if (action.command != WindowCommand::None)
      host_.run(action.command);
    else if (SDL_TICKS_PASSED(event.timestamp, endedAtTicks_) && isAnswerKey(event.keysym.sym))
      throw console::RunEnd{0};
    return;
  }
  typeRepeats(clock_.now());  // the repeats of a key held until now come first
  lastDown_ = event.keysym.scancode;
  // Printable keys type through the text input that follows.
  const bool types = action.command == WindowCommand::None && !action.key.empty();
  typematic_.keyDown(lastDown_, types ? std::vector{action.key} : std::vector<std::string>{}, clock_.now());
  if (action.command != WindowCommand::None) {
    host_.run(action.command);
  } else if (types) {
    press(action.key);
  }
}

void WindowInput::handleText(const char* text) {
  if (textIsRepeat_ || ended_) return;
  const std::vector<std::string> keys = consoleKeysForText(text);
  for (const std::string& key : keys) press(key);
  typematic_.setKeys(lastDown_, keys);
}

void WindowInput::typeRepeats(double t) {
  typematic_.typeDue(t, [&](const std::string& key) { press(key); });
}

// A pad's button types as the common mapping says, and repeats while held
// as a key does; at the last screen A or B closes, as a key does.
void WindowInput::padButton(const PadChange& change) {
  const int id = common::padHoldId(change.button);
  if (!change.down) {
    typeRepeats(clock_.now());
    typematic_.keyUp(id);
    return;
  }
  if (ended_) {
    if (change.button == common::PadButton::A || change.button == common::PadButton::B) throw console::RunEnd{0};
    return;
  }
  if (!console_) return;
  typeRepeats(clock_.now());
  console::Keyboard& keyboard = console_->keyboard();
  const common::PadPress pressed = gamepad_.press(change.button, console_->runningProgram(),
                                                  keyboard.lockFlags() & console::kCapsLockBit, console_->yesNoAsked());
  for (const std::string& key : pressed.keys) press(key);
  if (!pressed.keys.empty()) typematic_.keyDown(id, pressed.keys, clock_.now());
  if (pressed.toggleCapsLock) {
    // The console's lock turns over; the keyboard's stays as it is, and a
    // change of it later counts as ever (common/lock_sync.h).
    keyboard.setLockFlags(static_cast<std::uint8_t>(keyboard.lockFlags() ^ console::kCapsLockBit));
    keyboard.noteLockChange();
  }
  if (pressed.changedPicker || !padInUse_) {
    padInUse_ = true;
    host_.padChanged();
  }
}

void WindowInput::usePad(bool inUse) {
  if (padInUse_ == inUse) return;
  padInUse_ = inUse;
  host_.padChanged();
}

void WindowInput::press(const std::string& key) {
  if (!console_) return;
  if (!console_->keyboard().press(key)) {
    trace_.stamp("key-lost");  // the keyboard buffer is full, as a PC's fills
    return;
  }
  ++counters_.keysDelivered;
  trace_.stamp("key");
}

}  // namespace window
