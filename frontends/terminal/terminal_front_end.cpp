#include "frontends/terminal/terminal_front_end.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "frontends/common/run_clock.h"
#include "frontends/terminal/last_screen.h"
#include "frontends/terminal/terminal_input.h"
#include "frontends/terminal/terminal_presentation.h"
#include "frontends/terminal/tty.h"

namespace terminal {
namespace {

// A program polling for keys wakes at most this often; a key wakes it at once.
constexpr double kLookSeconds = 0.025;
constexpr int kHangUpExitCode = 129;  // a hang-up, as a shell reports SIGHUP
constexpr double kNever = std::numeric_limits<double>::infinity();

// The terminal as the console's device: its keys (TerminalInput) and what it
// shows and sounds (TerminalPresentation), both on the terminal and the
// run's clock, and the wait between them.
class TerminalDevice final : public console::Device, private InputHost {
 public:
  TerminalDevice(std::string programName, bool sound, bool reader)
      : tty_(reader), view_(tty_, clock_, std::move(programName), sound, reader, [this](console::Language language) {
          return input_.lockHint(language);
        }) {}

  void attach(console::Console& console) {
    console_ = &console;
    view_.attach(console);
    input_.attach(console.keyboard());
    if (const std::string typed = view_.chooseLook(input_.askedKeyboardProtocol()); !typed.empty())
      input_.feed(typed, now());
    view_.start();
  }

  void detach() {
    input_.detach();
    if (view_.detach()) interrupted_ = true;  // the lines said it all: no last screen after them
    // Kept to be printed once the terminal is given back; Ctrl+C is a wish
    // to leave, not to read.
    if (console_ && !interrupted_ && !input_.interrupted()) lastScreen_ = lastScreenText(console_->screen());
    console_ = nullptr;
  }

  const std::string& lastScreen() const { return lastScreen_; }
  void setRunNote(const std::string& note) { view_.setRunNote(note); }
  void showNote(const std::string& note) { view_.showNote(note); }
  void showStartNote(const std::string& note) { view_.showStartNote(note); }

  double lookSeconds() const override { return kLookSeconds; }

  double now() override { return clock_.now(); }
  void resumeAt(double t) override { clock_.resumeAt(t); }

  // Sleeps until the deadline, a key, a resize, or the moment the picture
  // next needs presenting (a blink flip while something blinks, a change held
  // back by the frame rate): never on a fixed tick.
  void waitUntil(double until, bool wakeOnInput) override {
    const std::uint64_t inputBefore = console_ ? console_->keyboard().inputCount() : 0;
    for (;;) {
      double t = now();
      double wakeAt = view_.look(t, wakeOnInput && until == kNever);
      if (console_ && wakeOnInput && console_->keyboard().inputCount() != inputBefore) return;
      // A terminal too small for the screen holds the program until it grows.
      if (t >= until && !view_.tooSmall()) return;
      if (!view_.tooSmall()) wakeAt = std::min(wakeAt, until);
      wakeAt = std::min({wakeAt, input_.nextWakeAt(), view_.nextWakeAt(t)});
      const bool input = tty_.waitForInput(std::max(wakeAt - t, 0.0));
      t = now();
      if (input) input_.feed(tty_.read(), t);
      if (tty_.hungUp()) endOnHangUp();
      input_.settle(t);
      view_.settle(t);
    }
  }

 private:
  // The terminal is gone (or its input ended): the run ends as a SIGHUP
  // ends it, with nothing printed after it.
  [[noreturn]] void endOnHangUp() {
    interrupted_ = true;
    throw console::RunEnd{kHangUpExitCode};
  }

  bool lockState(bool& capsLock, bool& numLock) override { return tty_.lockState(capsLock, numLock); }
  void write(std::string_view bytes) override { tty_.write(bytes); }
  void pushKeyboardProtocol() override { tty_.pushKeyboardProtocol(); }
  void locksChanged() override { view_.showTitle(); }
  void screenshot() override { view_.saveScreenshot(); }
  void readerKeys(std::vector<std::string>& keys) override { view_.readerKeys(keys); }

  Tty tty_;
  common::RunClock clock_;
  TerminalInput input_{*this, clock_};
  TerminalPresentation view_;
  console::Console* console_ = nullptr;
  bool interrupted_ = false;  // a hang-up, or the reader's lines: no last screen
  std::string lastScreen_;
};

class TerminalFrontEnd final : public console::FrontEnd {
 public:
  TerminalFrontEnd(const std::string& programName, bool sound, const std::string& startNote, bool reader)
      : device_(std::make_unique<TerminalDevice>(programName, sound, reader)) {
    if (!startNote.empty()) device_->showStartNote(startNote);
  }
  // The last screen goes into the terminal's scrollback once the terminal
  // is given back, so that a farewell stays readable.
  ~TerminalFrontEnd() override {
    const std::string text = device_->lastScreen();
    device_.reset();
    if (!text.empty()) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      std::fflush(stdout);
    }
  }
  console::Device& device() override { return *device_; }
  void attach(console::Console& console) override { device_->attach(console); }
  void setRunNote(const std::string& note) override { device_->setRunNote(note); }
  void showNote(const std::string& note) override { device_->showNote(note); }
  void detach() override { device_->detach(); }

 private:
  std::unique_ptr<TerminalDevice> device_;
};

}  // namespace

std::unique_ptr<console::FrontEnd> makeTerminalFrontEnd(const std::string& programName, bool sound,
                                                        const std::string& startNote, bool reader) {
  return std::make_unique<TerminalFrontEnd>(programName, sound, startNote, reader);
}

}  // namespace terminal
