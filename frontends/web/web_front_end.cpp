#include "frontends/web/web_front_end.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/errors.h"
#include "console/keyboard.h"
#include "console/regular_file.h"
#include "console/session_file.h"
#include "frontends/common/border.h"
#include "frontends/common/words.h"
#include "frontends/web/page_bridge.h"
#include "frontends/web/web_keys.h"
#include "render/renderer.h"

namespace web {
namespace {

constexpr int kKeyTextBytes = 64;

// Tab of the keyboard (with no Ctrl, Alt or Meta), or the on-screen key.
bool isFastForwardKey(std::string_view key, int flags) {
  if (flags & kFlagTouch) return key == "FastForward";
  return key == "Tab" && !(flags & (kFlagCtrl | kFlagAlt | kFlagMeta));
}

// A held key's identity from KeyboardEvent.key: Shift let go before the key
// changes its text ("A" down, "a" up), not the key.
int heldKeyId(const char* keyText) {
  std::string text(keyText);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return static_cast<int>(std::hash<std::string>{}(text)&0x7FFFFFFF);
}

void toRgba(const render::Picture& picture, std::vector<std::uint8_t>& rgba) {
  rgba.resize(picture.pixels.size() * 4);
  std::size_t i = 0;
  for (const std::uint32_t rgb : picture.pixels) {
    rgba[i++] = static_cast<std::uint8_t>(rgb >> 16);
    rgba[i++] = static_cast<std::uint8_t>(rgb >> 8);
    rgba[i++] = static_cast<std::uint8_t>(rgb);
    rgba[i++] = 0xFF;
  }
}

}  // namespace

WebFrontEnd::WebFrontEnd() : keyText_(kKeyTextBytes, '\0') {
  paced_.restartAt(page::nowMs() / 1000.0, 0.0);
  page::attach(this, keyText_.data(), kKeyTextBytes);
}

WebFrontEnd::~WebFrontEnd() = default;

void WebFrontEnd::attach(console::Console& console) {
  console_ = &console;
  // A lock state the page already knows holds for the new run too.
  locks_.attach(console.keyboard());
  pacer_.redraw();
  console.speaker().listen(this);
  if (WebReader::wanted()) reader_ = std::make_unique<WebReader>(console);
}

void WebFrontEnd::detach() {
  if (console_) {
    // What the run left to sound goes with it.
    console_->speaker().listen(nullptr);
    const double t = console_->device().now();
    page::speakerStopped(t, t);
  }
  typematic_.releaseAll();
  pressed_.reset();
  reader_.reset();
  console_ = nullptr;
}

double WebFrontEnd::now() { return paced_.at(wallSeconds()); }

double WebFrontEnd::wallSeconds() const { return (paused_ ? pausedAtMs_ : page::nowMs()) / 1000.0; }

void WebFrontEnd::fastForward(bool fast) { paced_.setFast(wallSeconds(), fast); }

void WebFrontEnd::resumeAt(double t) { paced_.restartAt(wallSeconds(), t); }

void WebFrontEnd::waitUntil(double until, bool wakeOnInput) {
  const std::uint64_t inputBefore = console_ ? console_->keyboard().inputCount() : 0;
  until = lookUntil(now(), until, wakeOnInput);
  for (;;) {
    tellPage();
    // The page has a recording to play: this run stops here.
    if ((watchSpeed_ || nextRun_ || startProgram_) && !ended_) throw console::RunEnd{};
    if (std::exchange(interrupted_, false)) return;
    if (paused_ && holding_ && std::isfinite(until) && console_) {
      // Held for the visitor with keys of the address still to type (a
      // play= link's menu entry), their waits pass at once, as on the
      // headless console; so does the start of the program after them, up
      // to its first look for a key after a timed wait (its loop has begun:
      // a flight's first step, a tune's first note), and at most
      // kHoldLeadSeconds: the visitor sees where their part begins.
      if (!console_->scriptLeft().empty()) {
        holdLeadUntil_ = std::max(now(), until) + kHoldLeadSeconds;
        sawTimedWait_ = false;
      } else if (until > holdLeadUntil_ || (wakeOnInput && sawTimedWait_)) {
        holdLeadUntil_ = -INFINITY;  // held from here on
      }
      if (until <= holdLeadUntil_) {
        if (!wakeOnInput) sawTimedWait_ = true;
        paced_.restartAt(wallSeconds(), std::max(now(), until));
        return;
      }
    }
    if (paused_) {
      // Nothing moves until a key says go on (the page is back, or its
      // visitor has read the first screen); the screen as it stands is shown.
      // A program that looks for a key still says so (a key typed now is its).
      // The frame is shown whatever the frame rate (time stands, so no later
      // frame would come).
      if (console_ && presentIfDue(now()) > now()) {
        const render::Picture picture = render::renderScreen(console_->screen(), render::BlinkPhase{});
        toRgba(picture, rgba_);
        page::present(rgba_.data(), picture.width, picture.height, common::borderRgb(console_->screen()));
        if (reader_) reader_->mirror();
        pacer_.redraw();
      }
      // The screen stands while time does: what it shows is said now.
      if (reader_) readerLook(now(), true);
      page::wait(INFINITY, true, wakeOnInput && console_ && console_->keyboard().empty());
      continue;
    }
    const double t = now();
    typematic_.typeDue(t, [&](const std::string& key) { press(key); });
    if (wakeOnInput && console_ && console_->keyboard().inputCount() != inputBefore) return;
    const double frameAt = presentIfDue(t);
    // The reader looks at every wait, and again while a long one goes on.
    const double readerAt = reader_ ? readerLook(t, wakeOnInput && !std::isfinite(until)) : INFINITY;
    if (t >= until) return;
    const double next = std::min({until, frameAt, typematic_.nextAt(), readerAt});
    const bool lookingForKey = wakeOnInput && console_ && console_->keyboard().empty();
    page::wait(std::isfinite(next) ? std::max(0.0, (next - t) * 1000.0) : INFINITY, wakeOnInput, lookingForKey);
  }
}

// A look at the keyboard that finds no key, with the screen as the last look
// left it and a sound playing (the menu between the notes of its tune):
// nothing the program shows or sounds can change before that sound ends but
// by a key, which ends the wait at once. So the look lasts until the sound
// ends (at most kLongestLookSeconds), and the page wakes once a note rather
// than at every look. A program that draws between its looks looks as often
// as before.
double WebFrontEnd::lookUntil(double t, double until, bool wakeOnInput) {
  if (!console_ || !wakeOnInput || !std::isfinite(until) || until - t > kLookSeconds + 1e-9) return until;
  if (!console_->keyboard().empty() || std::isfinite(typematic_.nextAt())) return until;
  const std::uint64_t version = console_->screen().version;
  const bool still = version == lookedAtVersion_;
  lookedAtVersion_ = version;
  if (!still) return until;
  // The speaker keeps console time, which may run apart from the page's (a
  // recording keeps its own): the sound's end as far ahead of now.
  const double soundLeft = console_->speaker().busyUntil() - console_->device().now();
  return std::max(until, t + std::min(soundLeft, kLongestLookSeconds));
}

void WebFrontEnd::waitForRestart() {
  // The last screen, blinking as before, until a key or a click.
  typematic_.releaseAll();
  pressed_.reset();
  if (watchSpeed_ || nextRun_ || startProgram_)
    return;  // the recording, the run or the program asked for comes at once
  ended_ = true;
  restart_ = false;
  page::ended(true);
  while (!restart_) {
    tellPage();
    const double t = now();
    const double frameAt = presentIfDue(t);
    page::wait(std::isfinite(frameAt) ? std::max(0.0, (frameAt - t) * 1000.0) : INFINITY, true, false);
  }
  ended_ = false;
  restart_ = false;
  page::ended(false);
}

std::string WebFrontEnd::query() const { return page::query(); }

double WebFrontEnd::localTimeOfDay() const { return page::localTimeOfDay(); }

void WebFrontEnd::showError(const std::string& text) { page::error(text); }

void WebFrontEnd::clearMessages() { page::clearMessages(); }

int WebFrontEnd::onInput(WebFrontEnd* self, int kind, int flags) {
  const std::uint64_t inputBefore = self->console_ ? self->console_->keyboard().inputCount() : 0;
  const int answer = self->input(kind, flags);
  // A key or a lock change wakes a program waiting for input.
  const bool arrived = self->console_ && self->console_->keyboard().inputCount() != inputBefore;
  const bool wake = arrived || self->restart_ || self->repeatStarted_ || kind == kInputGoOn;
  self->repeatStarted_ = false;
  return answer | (wake ? kWake : 0);
}

int WebFrontEnd::input(int kind, int flags) {
  // The reader's keys are the page's, even while time stands.
  if (reader_ && kind == kInputKeyDown && (flags & kFlagAlt) && !(flags & (kFlagCtrl | kFlagMeta)) &&
      !(flags & kFlagTouch)) {
    if (const auto key = WebReader::keyOf(keyText_.data())) {
      if (!(flags & kFlagRepeat)) reader_->run(*key);
      return kKeyKept;
    }
  }
  if (kind == kInputHidden || kind == kInputHold) {
    // Time passes while held only after keys of the address (see waitUntil).
    if (kind == kInputHold && !holding_) holdLeadUntil_ = -INFINITY;
    holding_ = holding_ || kind == kInputHold;
    if (!paused_) {
      paused_ = true;
      pausedAtMs_ = page::nowMs();
      typematic_.releaseAll();
      pressed_.reset();
      fastForward(false);
    }
    return kKeyToBrowser;
  }
  if (kind == kInputGoOn) {
    holding_ = false;
    if (paused_) {
      const double stood = now();
      paused_ = false;
      paced_.restartAt(wallSeconds(), stood);
      if (console_) page::speakerSync(console_->device().now());
    }
    return kKeyKept;
  }
  // Nothing goes in while time stands still (the page asks to go on first).
  if (paused_ && (kind == kInputKeyDown || kind == kInputPadDown)) return kKeyKept;
  if (kind == kInputPadDown || kind == kInputPadUp) return padInput(kind);
  if (kind == kInputKeyDown) padInUse_ = false;  // a key or a tap: the pad's hints go
  if (flags & kFlagLocksKnown)
    locks_.see(console_ ? &console_->keyboard() : nullptr, lockFlagsFor(flags & kFlagCapsLock, flags & kFlagNumLock));
  if (kind == kInputClick) {
    if (ended_) restart_ = true;
    return kKeyToBrowser;
  }
  if (kind == kInputKeyUp) {
    // An empty key: the page lost the keyboard, and with it every held key.
    if (keyText_[0] == '\0') {
      typematic_.releaseAll();
      pressed_.reset();
      fastForward(false);
    } else if (isFastForwardKey(keyText_.data(), flags)) {
      fastForward(false);
    } else {
      const int id = heldKeyId(keyText_.data());
      typematic_.keyUp(id);
      if (pressed_ && pressed_->id == id) pressed_.reset();
    }
    return kKeyToBrowser;
  }
  if (kind != kInputKeyDown) return kKeyToBrowser;
  if (isFastForwardKey(keyText_.data(), flags)) {
    if (!ended_) fastForward(true);
    return kKeyKept;
  }
  if (flags & kFlagTouch) {
    if (ended_) {
      restart_ = true;
    } else if (std::string_view(keyText_.data()) == "CapsLock") {
      toggleCapsLock();
    } else {
      touchKey(keyText_.data());
    }
    return kKeyKept;
  }
  const KeyAction action = actionForKey(
      KeyEvent{keyText_.data(), (flags & kFlagCtrl) != 0, (flags & kFlagAlt) != 0, (flags & kFlagMeta) != 0});
  switch (action.command) {
    case PageCommand::ToggleFullscreen: return kKeyFullscreen;
    case PageCommand::ToggleMute: return kKeyMute;
    case PageCommand::None: break;
  }
  if (ended_) {
    // Any key a program could take starts the package again, and goes no further.
    if (!action.keptFromBrowser()) return kKeyToBrowser;
    restart_ = true;
    return kKeyKept;
  }
  if (!action.keptFromBrowser()) return kKeyToBrowser;
  // A held key repeats at the PC's typematic pace from the console clock (a
  // program that counts repeats, SKORVATE's fuel, depends on it), not at the
  // browser's two or three times faster one.
  // The browser's first repeat tells that the key is held; the PC's repeats
  // are then counted from the press, so a key let go at once never repeats
  // however late the page hears of its release.
  if (flags & kFlagRepeat) {
    if (pressed_ && pressed_->id == heldKeyId(keyText_.data())) {
      typematic_.keyDown(pressed_->id, {pressed_->key}, pressed_->at);
      pressed_.reset();
      repeatStarted_ = true;  // the wait going on must wake for the repeats
    }
    return kKeyKept;
  }
  press(action.key);
  if (flags & kFlagHeld) pressed_ = Pressed{heldKeyId(keyText_.data()), action.key, now()};
  return kKeyKept;
}

void WebFrontEnd::scheduled(const console::SoundEvent& event) {
  page::speakerScheduled(event.start, event.seconds, event.soundingSeconds, event.frequencyHz,
                         console_ ? console_->device().now() : event.start);
}

void WebFrontEnd::stopped(double now) { page::speakerStopped(now, console_ ? console_->device().now() : now); }

void WebFrontEnd::onScreenshot(WebFrontEnd* self) {
  if (!self->console_) return;
  // The picture a --png of this screen holds.
  std::vector<std::uint8_t> rgba;
  const render::Picture picture = render::pictureForPng(self->console_->screen());
  toRgba(picture, rgba);
  page::screenshot(rgba.data(), picture.width, picture.height);
}

void WebFrontEnd::onSaveRecording(WebFrontEnd* self) {
  if (!self->recording_) {
    page::error("this run is not recorded (the address says record=0)");
    return;
  }
  const std::string text = self->recording_();
  page::saveRecording(text);
}

// An on-screen key goes down: typed at once, and repeating from now until
// its release (there is no browser repeat to wait for). A letter is typed as
// the console's Caps Lock has it, as a PC keyboard types it.
void WebFrontEnd::touchKey(const std::string& keyText) {
  std::string text = keyText;
  if (console_ && (console_->keyboard().lockFlags() & console::kCapsLockBit)) {
    if (text == "å") text = "Å";
    if (text == "ä") text = "Ä";
    if (text == "ö") text = "Ö";
    if (text.size() == 1 && std::islower(static_cast<unsigned char>(text[0])))
      text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  }
  const KeyAction action = actionForKey(KeyEvent{text});
  if (action.key.empty()) return;
  press(action.key);
  const int id = heldKeyId(keyText.c_str());
  typematic_.keyDown(id, {action.key}, now());
  repeatStarted_ = true;  // the wait going on must wake for the repeats
}

// The on-screen Caps Lock: the console's lock turns over, as by the lock key.
void WebFrontEnd::toggleCapsLock() {
  if (!console_) return;
  console::Keyboard& keyboard = console_->keyboard();
  const auto flags = static_cast<std::uint8_t>(keyboard.lockFlags() ^ console::kCapsLockBit);
  // The lock state the page knows is this one now, so a key of a real
  // keyboard that reports the lock differently turns it back.
  locks_.takeOver(keyboard, flags);
}

// What the page shows of the console beside the picture: the program that
// runs and the locks; and whether the speaker has anything to sound.
void WebFrontEnd::tellPage() {
  if (!console_) return;
  tellPad();
  if (current_) {
    const std::string name = current_();
    if (!name.empty() && name != toldProgram_) {
      toldProgram_ = name;
      page::program(name);
    }
  }
  const bool sounding = console_->speaker().busyUntil() > console_->device().now();
  if (sounding != toldSounding_) {
    toldSounding_ = sounding;
    page::sounding(sounding);
  }
  const int locks = console_->keyboard().lockFlags();
  if (locks != toldLocks_) {
    toldLocks_ = locks;
    page::locks((locks & console::kCapsLockBit) != 0, (locks & console::kNumLockBit) != 0);
  }
}

int WebFrontEnd::onWatch(WebFrontEnd* self, double speed) {
  try {
    console::parseSession(console::readRegularFile(kWatchPath, console::kLargestSessionFile));
  } catch (const console::ConsoleError& error) {
    page::error(common::everyWord("cannot_play") + ": " + error.what());
    return 0;
  }
  self->watchSpeed_ = speed > 0.0 ? speed : 1.0;
  if (self->ended_) self->restart_ = true;
  return kWake;
}

void WebFrontEnd::showWatching(bool watching) { page::watching(watching); }

int WebFrontEnd::onStart(WebFrontEnd* self) {
  self->startProgram_ = std::string(self->keyText_.data());
  if (self->ended_) self->restart_ = true;
  return kWake;
}

void WebFrontEnd::startClockAt(double seconds) {
  paced_.restartAt(wallSeconds(), seconds);
  // The frames, the repeats and the sound are counted on this clock: they
  // begin again from its new reading.
  typematic_.releaseAll();
  pressed_.reset();
  page::speakerSync(seconds);
  pacer_ = common::FramePacer();
}

void WebFrontEnd::press(const std::string& key) {
  if (!console_) return;
  console_->keyboard().press(key);
  if (reader_) reader_->keyTyped(key);
}

double WebFrontEnd::readerLook(double t, bool waitsForKey) {
  reader_->look(t, waitsForKey && console_ && console_->keyboard().empty());
  return reader_->pending() ? t + common::Announcer::kQuietSeconds : INFINITY;
}

double WebFrontEnd::presentIfDue(double t) {
  if (!console_) return INFINITY;
  const console::Screen& screen = console_->screen();
  return pacer_.presentIfDue(screen, t, [&](const render::BlinkPhase& phase) {
    const render::Picture picture = render::renderScreen(screen, phase);
    toRgba(picture, rgba_);
    page::present(rgba_.data(), picture.width, picture.height, common::borderRgb(screen));
    if (reader_) reader_->mirror();
  });
}

}  // namespace web
