// The fast-forward key: console time runs PacedTime::kFastForwardRate times
// as fast while it is held, never jumps, and a run recorded with it held
// replays to the same screen and sound at the console's own pace.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_text.h"
#include "console/session_device.h"
#include "console/session_file.h"
#include "frame/program_host.h"
#include "frontends/common/paced_time.h"
#include "frontends/headless/headless.h"
#include "programs/registry.h"

namespace {

using common::PacedTime;

TEST(PacedTime, TimeRunsFastOnlyWhileHeldAndNeverJumps) {
  std::mt19937 random(31);
  std::uniform_real_distribution<double> step(0.0, 0.5);
  for (int run = 0; run < 2000; ++run) {
    PacedTime paced;
    double wall = step(random) * 10.0;
    paced.restartAt(wall, 0.0);
    double expected = 0.0;
    bool fast = false;
    for (int change = 0; change < 40; ++change) {
      const double before = paced.at(wall);
      const bool next = (random() & 1) != 0;
      paced.setFast(wall, next);
      ASSERT_DOUBLE_EQ(paced.at(wall), before) << "a change of pace moved time";
      fast = next;
      ASSERT_EQ(paced.fast(), fast);
      const double passed = step(random);
      wall += passed;
      expected += passed * (fast ? PacedTime::kFastForwardRate : 1.0);
      ASSERT_NEAR(paced.at(wall), expected, 1e-9);
      ASSERT_GE(paced.at(wall), before);
    }
  }
}

// A device like the window with the fast-forward key: wall time runs on as
// the program computes, a person's keys come at their wall times, and the
// key is held between two wall times.
class HeldFastForward final : public console::Device {
 public:
  struct Input {
    double at;  // wall seconds
    std::string key;
  };
  HeldFastForward(std::vector<Input> inputs, double heldFrom, double heldUntil, double closeAt)
      : inputs_(std::move(inputs)), heldFrom_(heldFrom), heldUntil_(heldUntil), closeAt_(closeAt) {}
  void attach(console::Keyboard& keyboard) { keyboard_ = &keyboard; }

  double now() override {
    wall_ += 0.0003;
    return consoleAt(wall_);
  }
  double lookSeconds() const override { return 0.02; }
  void waitUntil(double until, bool wakeOnInput) override {
    const std::uint64_t before = keyboard_->inputCount();
    for (;;) {
      const double next = next_ < inputs_.size() ? inputs_[next_].at : closeAt_;
      const double untilWall = wallAt(until);
      if (next > untilWall) {
        wall_ = std::max(wall_, untilWall) + 0.0004;  // a sleep wakes a little late
        return;
      }
      wall_ = std::max(wall_, next);
      if (next_ == inputs_.size()) throw console::RunEnd{0};
      keyboard_->press(inputs_[next_++].key);
      if (wakeOnInput && keyboard_->inputCount() != before) return;
    }
  }

 private:
  // Console time at a wall time, and back: the key's press and release
  // are changes of pace at those wall times.
  double consoleAt(double wall) const {
    PacedTime paced;
    paced.restartAt(0.0, 0.0);
    if (wall <= heldFrom_) return paced.at(wall);
    paced.setFast(heldFrom_, true);
    if (wall <= heldUntil_) return paced.at(wall);
    paced.setFast(heldUntil_, false);
    return paced.at(wall);
  }
  double wallAt(double consoleTime) const {
    double low = 0.0, high = 1e6;
    for (int i = 0; i < 100; ++i) {
      const double middle = (low + high) / 2;
      (consoleAt(middle) < consoleTime ? low : high) = middle;
    }
    return high;
  }

  std::vector<Input> inputs_;
  double heldFrom_, heldUntil_, closeAt_;
  std::size_t next_ = 0;
  double wall_ = 0.21;
  console::Keyboard* keyboard_ = nullptr;
};

struct Outcome {
  std::string screen;
  std::string sound;
  std::string mismatch;
  double consoleTime = 0.0;
};

Outcome play(console::SessionDevice& session, const std::function<void(console::Keyboard&)>& attach) {
  console::ConsoleOptions options;
  options.startTimeOfDay = 10 * 3600.0;
  options.seed = 7;
  options.locateFile = [](const std::string& name) { return std::string(KAVALUNA_SOURCE_DIR) + "/data/" + name; };
  console::Console console(session, options);
  console.speaker().enableLog();
  attach(console.keyboard());
  console::SessionStart start;
  start.program = "KAVALUNA";
  start.seed = 7;
  start.timeOfDay = *options.startTimeOfDay;
  session.begin(console.keyboard(), start);
  console::SessionEnding ending = console::SessionEnding::ProgramEnded;
  try {
    frame::ProgramHost host(console, programs::systemPrograms());
    host.run("KAVALUNA");
  } catch (const console::RunEnd&) {
    ending = console::SessionEnding::Stopped;
  }
  Outcome outcome;
  outcome.mismatch = session.finish(ending);
  outcome.screen = console::screenText(console.screen());
  outcome.consoleTime = session.now();
  std::ostringstream sound;
  console.speaker().writeLog(sound);
  outcome.sound = sound.str();
  return outcome;
}

TEST(FastForward, ARunRecordedWithTheKeyHeldReplaysExactly) {
  using Input = HeldFastForward::Input;
  const std::string up = console::extendedKey(console::keycode::kUp);
  // SKORVATE from the menu: the engines fired now and then, the key held
  // through the middle of the flight.
  const std::vector<Input> inputs = {{1.0, "3"}, {2.0, up}, {2.3, up}, {2.9, up}, {3.4, up}, {4.1, up}, {4.6, up}};
  HeldFastForward person(inputs, 2.5, 3.5, 6.0);
  console::SessionRecorder recorder;
  console::SessionDevice recording(person, recorder);
  const Outcome played = play(recording, [&](console::Keyboard& keyboard) { person.attach(keyboard); });
  // 6 wall seconds, one of them at the fast pace.
  EXPECT_NEAR(played.consoleTime, 6.0 + (PacedTime::kFastForwardRate - 1.0), 0.05);
  ASSERT_TRUE(recorder.text().ends_with(" stop\n")) << recorder.text();

  headless::HeadlessDevice headless;
  console::SessionDevice replaying(headless, console::parseSession(recorder.text()), 1.0, false);
  const Outcome replayed = play(replaying, [](console::Keyboard&) {});
  EXPECT_EQ(replayed.mismatch, "");
  EXPECT_EQ(replayed.screen, played.screen);
  EXPECT_EQ(replayed.sound, played.sound);
  EXPECT_FALSE(played.sound.empty());
}

}  // namespace
