/*
 * Reads game controllers through SDL and turns their events into presses and releases of the
 * common pad buttons, with the left stick standing in for the d-pad. The constructor starts SDL's
 * controller support and a watch on /dev/input; pads then come and go as events given to handle().
 * The caller reports each pump of SDL's events through pumped(), and nextLookAt() works out from
 * that when to read again. A scripted virtual pad takes the same road: drive() sets its buttons in
 * SDL, and they come back as ordinary events.
 */
#include "frontends/window/window_pad.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "console/errors.h"
#include "console/key_script.h"
#include "frontends/common/quiet_stderr.h"

namespace window {
namespace {

using common::PadButton;

// Buttons without a common counterpart give nullopt, and handle() then reports no change for them.
std::optional<PadButton> buttonFor(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
  }
}

SDL_GameControllerButton sdlButtonFor(PadButton button) {
  // Indexed by the PadButton's value, so the entries must stay in that enum's order.
  constexpr std::array<SDL_GameControllerButton, common::kPadButtonCount> kButtons = {
      SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
      SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,
      SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
      SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
  return kButtons[static_cast<std::size_t>(button)];
}

// The stick counts as the d-pad past half way, and lets go under a quarter.
constexpr Sint16 kStickPressed = 16384;
constexpr Sint16 kStickReleased = 8192;

}  // namespace

WindowPad::WindowPad() {
  {
    const common::QuietStderr quiet;
    initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  // Without controller support there is no watch and no virtual pad, and nextLookAt() answers
  // infinity, so pads never wake the wait.
  if (!initialised_) return;
  // Non-blocking, because pumped() reads until nothing is left and would otherwise hang there.
  // IN_ATTRIB matters since a new device node may become readable only when its permissions change
  // after its creation. Without a watch the descriptor stays -1.
  plugWatch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (plugWatch_ >= 0 && inotify_add_watch(plugWatch_, "/dev/input", IN_CREATE | IN_DELETE | IN_ATTRIB) < 0) {
    close(plugWatch_);
    plugWatch_ = -1;
  }
  // Pads present at the start come as device-added events, as plugged ones do.
  if (const char* keys = std::getenv("KAVALUNA_PAD_KEYS")) attachVirtualPad(keys);
}

// Controllers and the joystick are closed before the subsystem that owns them is shut down, and
// the shutdown is done only if the start succeeded.
WindowPad::~WindowPad() {
  for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
  if (virtualPad_) SDL_JoystickClose(virtualPad_);
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (plugWatch_ >= 0) close(plugWatch_);
}

void WindowPad::pumped(double t) {
  lastPumpAt_ = t;
  // SDL has seen the devices as they are now: what woke the wait is read.
  if (plugWatch_ >= 0) {
    // The events' contents are not used. Emptying the descriptor is the point: left unread, it
    // would stay readable and wake the next wait at once.
    alignas(inotify_event) char events[4096];
    while (read(plugWatch_, events, sizeof events) > 0) {
    }
  }
}

// The plain stick's buttons, in PadButton's order: a mapping line gives
// them their meaning (a:b0,b:b1,x:b2,y:b3,back:b4,start:b5,dpup:b6,...).
constexpr int kPlainButtons = common::kPadButtonCount;

void WindowPad::attachVirtualPad(const char* keys) {
  try {
    player_ = std::make_unique<common::PadKeyPlayer>(console::parseKeyScript(keys));
  } catch (const console::ConsoleError& error) {
    throw console::ConsoleError(std::string("KAVALUNA_PAD_KEYS: ") + error.what());
  }
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  plain_ = std::getenv("KAVALUNA_PAD_PLAIN") != nullptr;
  // The plain stick is declared with no controller type and with its own vendor and product
  // numbers; the other pad is declared as a game controller, its buttons numbered as SDL numbers
  // them.
  if (plain_) {
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.nbuttons = kPlainButtons;
    desc.vendor_id = 0x4b56;  // "KV"
    desc.product_id = 0x0001;
    desc.name = "KAVALUNA plain stick";
  } else {
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "KAVALUNA virtual pad";
  }
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index >= 0) virtualPad_ = SDL_JoystickOpen(index);
  // One check serves both failures: a refused attach leaves virtualPad_ null just as a failed open
  // does.
  if (!virtualPad_) throw console::ConsoleError(std::string("KAVALUNA_PAD_KEYS: no virtual pad: ") + SDL_GetError());
}

void WindowPad::open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  for (SDL_GameController* open : controllers_)
    if (open == controller) return;  // SDL hands out one controller a device
  controllers_.push_back(controller);
  std::fprintf(stderr, "pad: %s\n", SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "?");
}

std::vector<PadChange> WindowPad::handle(const SDL_Event& event) {
  std::vector<PadChange> changes;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: open(event.cdevice.which); break;
    case SDL_JOYDEVICEADDED:
      // A device that has a mapping is passed over here, as SDL also sends
      // SDL_CONTROLLERDEVICEADDED for it. The GUID buffer holds 32 hex digits and the closing
      // null.
      if (!SDL_IsGameController(event.jdevice.which)) {
        char guid[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(event.jdevice.which), guid, sizeof guid);
        const char* name = SDL_JoystickNameForIndex(event.jdevice.which);
        std::fprintf(stderr, "pad: %s (%s) has no mapping; SDL_GAMECONTROLLERCONFIG can give it one\n",
                     name ? name : "?", guid);
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        // On removal `which` is the joystick's instance id, whereas on arrival it is a device
        // index, so the two cannot be compared with each other.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != event.cdevice.which) continue;
        SDL_GameControllerClose(*it);
        // The erase makes `it` invalid, so the loop must be left after this. Releases are reported
        // for the whole set of buttons, whether or not they were down.
        controllers_.erase(it);
        // What it held is let go.
        for (int b = 0; b < common::kPadButtonCount; ++b) changes.push_back({static_cast<PadButton>(b), false});
        break;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const auto button = buttonFor(event.cbutton.button))
        changes.push_back({*button, event.type == SDL_CONTROLLERBUTTONDOWN});
      break;
    case SDL_CONTROLLERAXISMOTION: {
      const Sint16 v = event.caxis.value;
      // The index in `directions` and stickDown_ of the axis's negative side; the positive side is
      // the next one. SDL's vertical axis grows downwards, so negative is Up. Other axes leave it
      // at -1 and are ignored.
      int negative = -1;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) negative = 2;  // Left, then Right
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) negative = 0;  // Up, then Down
      if (negative < 0) break;
      const PadButton directions[4] = {PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right};
      const bool pressed[2] = {v <= -kStickPressed, v >= kStickPressed};
      const bool released[2] = {v > -kStickReleased, v < kStickReleased};
      for (int side = 0; side < 2; ++side) {
        // Between the two thresholds the state is kept, so a stick trembling near one of them does
        // not chatter. On the horizontal axis -20000 presses Left, -10000 keeps it down and -8000
        // lets it go.
        bool& down = stickDown_[negative + side];
        if (!down && pressed[side]) {
          down = true;
          changes.push_back({directions[negative + side], true});
        } else if (down && released[side]) {
          down = false;
          changes.push_back({directions[negative + side], false});
        }
      }
      break;
    }
    default: break;
  }
  return changes;
}

double WindowPad::nextLookAt(double t) const {
  if (!initialised_) return std::numeric_limits<double>::infinity();
  // A scripted change still waiting makes the pad due at once. Otherwise a connected pad is due
  // kPadLookSeconds after the last pump, but never earlier than `t`.
  if (!pending_.empty()) return t;
  if (connected()) return std::max(t, lastPumpAt_ + kPadLookSeconds);
  return std::numeric_limits<double>::infinity();
}

bool WindowPad::drive(double t, const std::string& program, bool capsLock, bool yesNoAsked, bool looking) {
  if (!virtualPad_ || !connected()) return false;
  // The script is asked for more only when its earlier buttons have all been sent and the caller
  // is looking for a key, so it cannot run ahead of the program.
  if (pending_.empty() && player_ && looking) {
    for (PadButton button : player_->take(t, program, capsLock, yesNoAsked)) {
      pending_.push_back({button, true});
      pending_.push_back({button, false});
    }
  }
  if (pending_.empty()) return false;
  // One change a call: the caller must pump SDL's events before the next. A press and its release
  // set between two pumps would leave the button as it was, and SDL would report neither.
  const PadChange change = pending_.front();
  pending_.pop_front();
  // The plain stick's button number is the PadButton's own value, which its mapping line must
  // match; the other pad needs SDL's number.
  const int button = plain_ ? static_cast<int>(change.button) : sdlButtonFor(change.button);
  SDL_JoystickSetVirtualButton(virtualPad_, button, change.down ? 1 : 0);
  return true;
}

}  // namespace window
