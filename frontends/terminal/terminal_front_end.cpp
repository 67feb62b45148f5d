#include "frontends/terminal/terminal_front_end.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "console/console.h"
#include "frontends/terminal/frame_composer.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/graphics_mode.h"
#include "frontends/terminal/painter.h"
#include "frontends/terminal/picture_layer.h"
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
constexpr double kAnswerSeconds = 0.5;       // how long a terminal may take to say what it can show

class TerminalDevice final : public pc::Device {
 public:
  TerminalDevice()
      : start_(std::chrono::steady_clock::now()),
        colourMode_(colourModeFromEnvironment()) {}
  ~TerminalDevice() override {
    if (const std::string bytes = pictures_.farewell(); !bytes.empty()) tty_.write(bytes);
  }

  void attach(pc::Console& console) {
    console_ = &console;
    bool caps = false;
    bool num = false;
    locksKnown_ = tty_.lockState(caps, num);
    if (locksKnown_) setLocks(caps, num);
    // Terminals that speak the kitty keyboard protocol tell the locks with every key.
    if (!locksKnown_) tty_.write(kAskKeyboardProtocol);
    chooseGraphics();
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

  void chooseGraphics() {
    std::optional<GraphicsMode> mode = graphicsModeFromEnvironment();
    TerminalAnswers answers;
    std::string otherInput;
    if (!mode || *mode == GraphicsMode::Sixel)
      answers = askTerminal(tty_, otherInput, kAnswerSeconds, locksKnown_ ? 0 : 1);
    pictures_ = PictureLayer(mode.value_or(graphicsModeFromAnswers(answers)),
                             answers.cell.width > 0 ? answers.cell : kernelCellPixels());
    if (!otherInput.empty()) take(decoder_.feed(otherInput, now()));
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
      pictures_.setCellPixels(kernelCellPixels());
    }
    const pc::Screen& screen = console_->screen();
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
    TermFrame frame = pictures_.compose(screen, columns, rows, phase);
    tty_.write(pictures_.update(screen, havePrevious_ ? &previous_ : nullptr, frame, colourMode_));
    previous_ = std::move(frame);
    havePrevious_ = true;
    shownVersion_ = screen.version;
    shownPhase_ = phase;
    lastPresent_ = t;
    dirtySince_.reset();
  }

  void take(const DecodedInput& input) {
    if (!console_) return;
    if (input.interrupt) throw pc::RunEnd{kInterruptExitCode};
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
      if (input.capitalTyped) setLocks(true, (flags & pc::kNumLockBit) != 0);
      if (input.smallTyped && !input.capitalTyped) setLocks(false, (flags & pc::kNumLockBit) != 0);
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
    const std::uint8_t flags = (caps ? pc::kCapsLockBit : 0) | (num ? pc::kNumLockBit : 0);
    pc::Keyboard& keyboard = console_->keyboard();
    if (keyboard.lockFlags() == flags) return;
    keyboard.setLockFlags(flags);
    keyboard.noteLockChange();
  }

  Tty tty_;
  std::chrono::steady_clock::time_point start_;
  ColourMode colourMode_;
  pc::Console* console_ = nullptr;
  KeyDecoder decoder_;
  TermFrame previous_;
  bool havePrevious_ = false;
  std::uint64_t shownVersion_ = ~std::uint64_t{0};
  render::BlinkPhase shownPhase_{};
  double lastPresent_ = -1.0;
  std::optional<double> dirtySince_;
  bool tooSmall_ = false;
  bool locksKnown_ = false;
  bool keysTellLocks_ = false;  // the kitty keyboard protocol reports the locks
#ifdef KAVALUNA_TERMINAL_SOUND
  common::RunClock clock_;
  std::unique_ptr<common::SpeakerAudio> audio_;
#endif
  PictureLayer pictures_{GraphicsMode::Blocks, {}};
};

class TerminalFrontEnd final : public pc::FrontEnd {
 public:
  pc::Device& device() override { return device_; }
  void attach(pc::Console& console) override { device_.attach(console); }
  void detach() override { device_.detach(); }

 private:
  TerminalDevice device_;
};

}  // namespace

std::unique_ptr<pc::FrontEnd> makeTerminalFrontEnd() { return std::make_unique<TerminalFrontEnd>(); }

}  // namespace terminal
