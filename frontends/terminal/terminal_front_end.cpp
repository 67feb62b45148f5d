#include "frontends/terminal/terminal_front_end.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "console/console.h"
#include "frontends/terminal/frame_composer.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/kitty_image.h"
#include "frontends/terminal/painter.h"
#include "frontends/terminal/tty.h"
#ifdef KAVALUNA_TERMINAL_SOUND
#include "frontends/common/run_clock.h"
#include "frontends/common/speaker_audio.h"
#endif

namespace terminal {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// A program polling for keys wakes at most this often; a key wakes it at once.
constexpr double kLookSeconds = 0.025;
constexpr double kTextBlinkSeconds = 0.5;    // a whole blink cycle of text
constexpr int kInterruptExitCode = 130;      // Ctrl+C, as a shell reports it

class TerminalDevice final : public console::Device {
 public:
  TerminalDevice()
      : start_(std::chrono::steady_clock::now()),
        colourMode_(colourModeFromEnvironment()),
        kitty_(kittyGraphicsWanted()) {}
  ~TerminalDevice() override {
    if (imageShown_) tty_.write(kittyDeleteImage());
  }

  void attach(console::Console& console) {
    console_ = &console;
    bool caps = false;
    bool num = false;
    locksKnown_ = tty_.lockState(caps, num);
    if (locksKnown_) setLocks(caps, num);
    // Terminals that speak the kitty keyboard protocol tell the locks with every key.
    if (!locksKnown_) tty_.write(kAskKeyboardProtocol);
#ifdef KAVALUNA_TERMINAL_SOUND
    // The window's speaker sound, where an audio device exists; silent
    // otherwise, with the same timing.
    audio_ = std::make_unique<common::SpeakerAudio>(console.speaker(), clock_);
#endif
    present(now(), true);
  }

  void detach() {
#ifdef KAVALUNA_TERMINAL_SOUND
    audio_.reset();
#endif
    console_ = nullptr;
  }

  double lookSeconds() const override { return kLookSeconds; }

  double now() override {
#ifdef KAVALUNA_TERMINAL_SOUND
    return clock_.now();
#else
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
#endif
  }

  void waitUntil(double until, bool wakeOnInput) override {
    const std::uint64_t inputBefore = console_ ? console_->keyboard().inputCount() : 0;
    for (;;) {
      double t = now();
      present(t, false);
      if (console_ && wakeOnInput && console_->keyboard().inputCount() != inputBefore) return;
      if (t >= until && !tooSmall_) return;
      double timeout = std::min(until, nextPresentAt(t)) - t;
      if (decoder_.pending()) timeout = std::min(timeout, decoder_.deadline() - t);
      if (tooSmall_) timeout = std::min(timeout, 0.25);
      const bool input = tty_.waitForInput(std::max(timeout, 0.0));
      t = now();
      if (input) take(decoder_.feed(tty_.read(), t));
      take(decoder_.flush(t));
      pollLocks();
    }
  }

 private:
  // Next moment at which the picture may need presenting: a blink flip, or
  // the end of the frame interval when a change waits.
  double nextPresentAt(double t) const {
    if (dirtySince_) return std::max(*dirtySince_, lastPresent_ + kFrameSeconds);
    const double half = kTextBlinkSeconds / 2;
    return (std::floor(t / half) + 1) * half;
  }

  void present(double t, bool force) {
    if (!console_) return;
    if (tty_.resized()) {
      force = true;
      havePrevious_ = false;
    }
    const console::Screen& screen = console_->screen();
    const render::BlinkPhase phase{std::fmod(t, kTextBlinkSeconds) < kTextBlinkSeconds / 2, true};
    const bool changed = screen.version != shownVersion_ || phase.blinkingTextVisible != shownPhase_.blinkingTextVisible;
    if (!changed && !force) return;
    if (!force && t < lastPresent_ + kFrameSeconds) {  // at most 60 frames a second
      if (!dirtySince_) dirtySince_ = t;
      return;
    }
    int columns = 80;
    int rows = 25;
    tty_.size(columns, rows);
    tooSmall_ = columns < neededColumns(screen) || rows < kNeededRows;
    const bool picture = kitty_ && screen.mode == console::ScreenMode::Graphics && !tooSmall_;
    TermFrame frame = composeFrame(screen, columns, rows, phase, picture);
    std::string bytes = paintFrame(havePrevious_ ? &previous_ : nullptr, frame, colourMode_);
    const std::string pictureUpdate = pictureBytes(screen, columns, rows, picture, !havePrevious_);
    bytes += pictureUpdate;
    if (!pictureUpdate.empty() && frame.cursorRow >= 0)  // back to where the cursor stands
      bytes += "\x1b[" + std::to_string(frame.cursorRow + 1) + ";" + std::to_string(frame.cursorColumn + 1) + "H";
    tty_.write(bytes);
    previous_ = std::move(frame);
    havePrevious_ = true;
    shownVersion_ = screen.version;
    shownPhase_ = phase;
    lastPresent_ = t;
    dirtySince_.reset();
  }

  // The kitty picture of the graphics screen, sent again only when its
  // pixels or colours changed (or the whole terminal was drawn anew).
  std::string pictureBytes(const console::Screen& screen, int columns, int rows, bool picture, bool redrawn) {
    if (!picture) {
      if (!imageShown_) return {};
      imageShown_ = false;
      return kittyDeleteImage();
    }
    const bool same = imageShown_ && !redrawn && shownPixels_ == screen.pixels &&
                      shownBackground_ == screen.graphicsBackground && shownPalette_ == screen.palette;
    if (same) return {};
    shownPixels_ = screen.pixels;
    shownBackground_ = screen.graphicsBackground;
    shownPalette_ = screen.palette;
    imageShown_ = true;
    const ScreenArea area = screenArea(screen, columns, rows);
    return "\x1b[" + std::to_string(area.top + 1) + ";" + std::to_string(area.left + 1) + "H" +
           kittyShowImage(screen, area.columns, area.rows);
  }

  void take(const DecodedInput& input) {
    if (!console_) return;
    if (input.interrupt) throw console::RunEnd{kInterruptExitCode};
    if (input.keyboardProtocol) {
      tty_.pushKeyboardProtocol();
      decoder_.setKeyboardProtocol(true);
    }
    if (input.locksReported) {
      keysTellLocks_ = true;
      setLocks(input.capsLock, input.numLock);
    }
    if (!locksKnown_ && !keysTellLocks_) {
      // Nothing tells this terminal's lock state: a capital letter counts as
      // Caps Lock on, a small letter as off.
      const std::uint8_t flags = console_->keyboard().lockFlags();
      if (input.capitalTyped) setLocks(true, (flags & console::kNumLockBit) != 0);
      if (input.smallTyped && !input.capitalTyped) setLocks(false, (flags & console::kNumLockBit) != 0);
    }
    for (const std::string& key : input.keys) console_->keyboard().press(key);
  }

  void pollLocks() {
    if (!locksKnown_ || !console_) return;
    bool caps = false;
    bool num = false;
    if (tty_.lockState(caps, num)) setLocks(caps, num);
  }

  void setLocks(bool caps, bool num) {
    const std::uint8_t flags = (caps ? console::kCapsLockBit : 0) | (num ? console::kNumLockBit : 0);
    console::Keyboard& keyboard = console_->keyboard();
    if (keyboard.lockFlags() == flags) return;
    keyboard.setLockFlags(flags);
    keyboard.noteLockChange();
  }

  Tty tty_;
  std::chrono::steady_clock::time_point start_;
  ColourMode colourMode_;
  console::Console* console_ = nullptr;
  KeyDecoder decoder_;
  TermFrame previous_;
  bool havePrevious_ = false;
  std::uint64_t shownVersion_ = ~std::uint64_t{0};
  render::BlinkPhase shownPhase_{};
  double lastPresent_ = -1.0;
  std::optional<double> dirtySince_;
  bool tooSmall_ = false;
  bool locksKnown_ = false;
  bool kitty_ = false;
  bool keysTellLocks_ = false;  // the kitty keyboard protocol reports the locks
  bool imageShown_ = false;
#ifdef KAVALUNA_TERMINAL_SOUND
  common::RunClock clock_;
  std::unique_ptr<common::SpeakerAudio> audio_;
#endif
  decltype(console::Screen::pixels) shownPixels_{};
  int shownBackground_ = -1;
  int shownPalette_ = -1;
};

class TerminalFrontEnd final : public console::FrontEnd {
 public:
  console::Device& device() override { return device_; }
  void attach(console::Console& console) override { device_.attach(console); }
  void detach() override { device_.detach(); }

 private:
  TerminalDevice device_;
};

}  // namespace

std::unique_ptr<console::FrontEnd> makeTerminalFrontEnd() { return std::make_unique<TerminalFrontEnd>(); }

}  // namespace terminal
