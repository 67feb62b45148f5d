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
#include "frontends/common/border.h"
#include "frontends/web/page_bridge.h"
#include "frontends/web/web_keys.h"
#include "render/renderer.h"

namespace web {
namespace {

constexpr int kKeyTextBytes = 64;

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

WebFrontEnd::WebFrontEnd() : startMs_(page::nowMs()), keyText_(kKeyTextBytes, '\0') {
  page::attach(this, keyText_.data(), kKeyTextBytes);
}

WebFrontEnd::~WebFrontEnd() = default;

void WebFrontEnd::attach(console::Console& console) {
  console_ = &console;
  // A lock state the page already knows holds for the new run too.
  locks_.attach(console.keyboard());
  pacer_.redraw();
}

void WebFrontEnd::detach() {
  typematic_.releaseAll();
  pressed_.reset();
  console_ = nullptr;
}

double WebFrontEnd::now() { return ((paused_ ? pausedAtMs_ : page::nowMs()) - startMs_) / 1000.0; }

void WebFrontEnd::waitUntil(double until, bool wakeOnInput) {
  const std::uint64_t inputBefore = console_ ? console_->keyboard().inputCount() : 0;
  until = lookUntil(now(), until, wakeOnInput);
  for (;;) {
    tellPage();
    // The page has a recording to play: this run stops here.
    if (watchSpeed_ && !ended_) throw console::RunEnd{};
    if (paused_) {
      // Nothing moves until the page is back and a key says go on.
      page::wait(INFINITY, true, false);
      continue;
    }
    const double t = now();
    typematic_.typeDue(t, [&](const std::string& key) { press(key); });
    if (wakeOnInput && console_ && console_->keyboard().inputCount() != inputBefore) return;
    const double frameAt = presentIfDue(t);
    if (t >= until) return;
    const double next = std::min({until, frameAt, typematic_.nextAt()});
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
  if (watchSpeed_) return;  // the recording plays at once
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
  if (kind == kInputHidden) {
    if (!paused_) {
      paused_ = true;
      pausedAtMs_ = page::nowMs();
      typematic_.releaseAll();
      pressed_.reset();
    }
    return kKeyToBrowser;
  }
  if (kind == kInputGoOn) {
    if (paused_) {
      paused_ = false;
      startMs_ += page::nowMs() - pausedAtMs_;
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
    } else {
      const int id = heldKeyId(keyText_.data());
      typematic_.keyUp(id);
      if (pressed_ && pressed_->id == id) pressed_.reset();
    }
    return kKeyToBrowser;
  }
  if (kind != kInputKeyDown) return kKeyToBrowser;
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

float* WebFrontEnd::onAudio(WebFrontEnd* self, int frames, int sampleRate, int muted) {
  self->samples_.assign(static_cast<std::size_t>(std::max(frames, 0)), 0.0f);
  if (!self->console_ || frames <= 0 || sampleRate <= 0) return self->samples_.data();
  if (sampleRate != self->synthRate_) {
    self->synthRate_ = sampleRate;
    self->synth_ = common::SpeakerSynth(sampleRate);
    self->audioClock_ = common::AudioClock(sampleRate, std::max(frames, kAudioBufferFrames));
  }
  const common::AudioClock::Block block = self->audioClock_.next(self->now(), frames);
  const std::vector<console::SoundEvent> events =
      self->console_->speaker().eventsBetween(block.start, block.start + block.step * frames);
  self->synth_.render(std::span<float>(self->samples_), block.start, block.step, events, muted != 0);
  return self->samples_.data();
}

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
  self->watchSpeed_ = speed > 0.0 ? speed : 1.0;
  if (self->ended_) self->restart_ = true;
  return kWake;
}

void WebFrontEnd::showWatching(bool watching) { page::watching(watching); }

void WebFrontEnd::press(const std::string& key) {
  if (!console_) return;
  console_->keyboard().press(key);
}

double WebFrontEnd::presentIfDue(double t) {
  if (!console_) return INFINITY;
  const console::Screen& screen = console_->screen();
  return pacer_.presentIfDue(screen, t, [&](const render::BlinkPhase& phase) {
    const render::Picture picture = render::renderScreen(screen, phase);
    toRgba(picture, rgba_);
    page::present(rgba_.data(), picture.width, picture.height, common::borderRgb(screen));
  });
}

}  // namespace web
