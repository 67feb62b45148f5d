// A headless console played on a pad: console time passes only when the
// program waits, as on the headless device, and a key script comes in as
// pad buttons (common::PadKeyPlayer) through the one mapping the window and
// the page use (common::Gamepad), held buttons repeating from the typematic.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/front_end.h"
#include "frontends/common/gamepad.h"
#include "frontends/common/pad_script.h"
#include "frontends/common/typematic.h"

namespace pad_testing {

class PadFrontEnd final : public console::FrontEnd, public console::Device {
 public:
  // `onPad` false: the same keys come as keys, at the same moments.
  PadFrontEnd(std::vector<console::ScriptItem> keys, double lookSeconds, double endAt, bool onPad = true)
      : player_(std::move(keys)), look_(lookSeconds), endAt_(endAt), onPad_(onPad) {}

  console::Device& device() override { return *this; }
  void attach(console::Console& console) override {
    console_ = &console;
    console.keyboard().setLockReadListener([this] { look(now_); });
  }
  double now() override { return now_; }
  double lookSeconds() const override { return look_; }

  // A look that finds no key types the next key when it comes due before
  // the program's next look, so that the program takes it there, as it
  // takes a key script's; a wait for a key jumps to when the next is due.
  // With every key typed, the run ends at `endAt`, or without one after kIdleSeconds.
  void waitUntil(double until, bool wakeOnInput) override {
    const std::uint64_t before = console_->keyboard().inputCount();
    for (;;) {
      typematic_.typeDue(now_, [&](const std::string& key) { console_->keyboard().press(key); });
      if (wakeOnInput) {
        if (std::isfinite(until) && look(until)) {
          now_ = std::max(now_, until);
          return;
        }
        if (!std::isfinite(until) && player_.readyAt() <= now_) look(now_);
        if (console_->keyboard().inputCount() != before) return;
        if (player_.done() && now_ >= (std::isfinite(endAt_) ? endAt_ : lastPressAt_ + kIdleSeconds))
          throw console::RunEnd{0};
      }
      double next = std::min(typematic_.nextAt(), endAt_);
      if (wakeOnInput && !std::isfinite(until)) next = std::min(next, player_.readyAt());
      if (next >= until || next <= now_) {
        if (!std::isfinite(until)) throw console::RunEnd{0};
        now_ = std::max(now_, until);
        return;
      }
      now_ = next;
    }
  }

  const common::Gamepad& pad() const { return pad_; }
  // The programs the pad typed into, in order (each once in a row).
  const std::vector<std::string>& programsPlayed() const { return played_; }
  // The keys X and Y typed (the answers to yes-or-no questions), in order.
  const std::vector<std::string>& answered() const { return answered_; }

 private:
  static constexpr double kIdleSeconds = 10.0;

  // Types the keys due by `t`; true when it typed any. Keys due together go
  // in together, as a key script's go in one a look while the program takes
  // them one after another.
  bool look(double t) {
    if (!console_->keyboard().empty()) return false;
    bool typed = false;
    while (player_.readyAt() <= t && console_->keyboard().size() < console::Keyboard::kCapacity) {
      const std::string program = console_->runningProgram();
      const bool caps = (console_->keyboard().lockFlags() & console::kCapsLockBit) != 0;
      if (!onPad_) {
        const console::ScriptItem item = *player_.takeItem(t);
        if (item.kind == console::ScriptItem::Kind::Key) console_->keyboard().press(item.key);
        if (item.kind == console::ScriptItem::Kind::CapsLock) toggleCapsLock();
        typed = true;
        continue;
      }
      const std::vector<common::PadButton> buttons = player_.take(t, program, caps, console_->yesNoAsked());
      for (common::PadButton button : buttons) {
        down(button);
        typematic_.keyUp(common::padHoldId(button));
      }
      if (buttons.empty()) break;  // the key waits for a program that takes it
      typed = true;
      lastPressAt_ = now_;
      if (played_.empty() || played_.back() != program) played_.push_back(program);
    }
    return typed;
  }

  void down(common::PadButton button) {
    console::Keyboard& keyboard = console_->keyboard();
    const common::PadPress press =
        pad_.press(button, console_->runningProgram(), (keyboard.lockFlags() & console::kCapsLockBit) != 0,
                   console_->yesNoAsked());
    for (const std::string& key : press.keys) keyboard.press(key);
    if (button == common::PadButton::X || button == common::PadButton::Y)
      answered_.insert(answered_.end(), press.keys.begin(), press.keys.end());
    if (!press.keys.empty()) typematic_.keyDown(common::padHoldId(button), press.keys, now_);
    if (press.toggleCapsLock) toggleCapsLock();
  }

  void toggleCapsLock() {
    console_->keyboard().toggleCapsLock();
    console_->keyboard().noteLockChange();
  }

  console::Console* console_ = nullptr;
  common::PadKeyPlayer player_;
  common::Gamepad pad_;
  common::Typematic typematic_;
  std::vector<std::string> played_;
  std::vector<std::string> answered_;
  double look_;
  double endAt_;
  bool onPad_;
  double now_ = 0.0;
  double lastPressAt_ = 0.0;
};

}  // namespace pad_testing
