// The terminal's keys fed as bytes: the locks (its own Caps Lock, the Linux
// console's lights, the kitty keyboard protocol's), Ctrl+C, the fast-forward
// key, F12 and a held key's repeats, as the console's keyboard gets them.
#include "frontends/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "console/errors.h"
#include "console/keyboard.h"

namespace {

using terminal::TerminalInput;

// The rest of the front end, as far as the keys can tell.
struct FakeHost final : terminal::InputHost {
  bool linuxConsole = false;  // the terminal tells the locks (a Linux virtual console)
  bool caps = false;
  bool num = false;
  std::string written;
  int protocolPushes = 0;
  int locksShown = 0;
  int screenshots = 0;

  bool lockState(bool& capsLock, bool& numLock) override {
    capsLock = caps;
    numLock = num;
    return linuxConsole;
  }
  void write(std::string_view bytes) override { written += bytes; }
  void pushKeyboardProtocol() override { ++protocolPushes; }
  void locksChanged() override { ++locksShown; }
  void screenshot() override { ++screenshots; }
  void readerKeys(std::vector<std::string>&) override {}
};

struct Fixture {
  FakeHost host;
  common::RunClock clock;
  console::Keyboard keyboard;
  TerminalInput input{host, clock};

  std::vector<std::string> typed() {
    std::vector<std::string> keys;
    while (!keyboard.empty()) keys.push_back(keyboard.takeKey());
    return keys;
  }
  bool capsOn() const { return (keyboard.lockFlags() & console::kCapsLockBit) != 0; }
};

const std::string kCtrlL = terminal::kCapsLockKey;
const std::string kUp = "\x1b[A";
const std::string kF12 = "\x1b[24~";
const std::string kKittyAnswer = "\x1b[?0u";

TEST(TerminalInput, TheOwnLockAsksForTheProtocolSwitchesOnCtrlLAndForAProgramThatReadsIt) {
  Fixture f;
  f.input.attach(f.keyboard);
  EXPECT_EQ(f.host.written, terminal::kAskKeyboardProtocol);
  EXPECT_EQ(f.host.locksShown, 1);
  EXPECT_EQ(f.input.lockHint(console::Language::English),
            terminal::capsLockHint(false, false, console::Language::English));

  f.input.feed("a" + kCtrlL + "b", 1.0);
  EXPECT_EQ(f.typed(), (std::vector<std::string>{"a", "B"}));
  EXPECT_TRUE(f.capsOn());
  EXPECT_EQ(f.host.locksShown, 2);
  f.input.feed(kCtrlL, 2.0);
  EXPECT_FALSE(f.capsOn());

  // A program waiting for capitals reads the lock: it finds it on, and the
  // hint says the front end switched it on for the program.
  f.keyboard.noteLockRead();
  EXPECT_TRUE(f.capsOn());
  EXPECT_EQ(f.input.lockHint(console::Language::Swedish), terminal::capsLockHint(true, true));
  EXPECT_EQ(f.host.locksShown, 4);
  f.input.detach();
  f.keyboard.noteLockRead();  // no listener left behind
  EXPECT_EQ(f.host.locksShown, 4);
}

TEST(TerminalInput, WhereTheTerminalTellsTheLocksTheyFollowItAndCtrlLSwitchesNothing) {
  {  // --caps starts the own lock on.
    Fixture f;
    f.keyboard.applyLockFlags(console::kCapsLockBit);
    f.input.attach(f.keyboard);
    EXPECT_EQ(f.input.lockHint(console::Language::Swedish), terminal::capsLockHint(true));
    f.input.feed("x", 0.0);
    EXPECT_EQ(f.typed(), std::vector<std::string>{"X"});
  }
  {  // A Linux virtual console's lights: nothing asked, the lock polled after each wait.
    Fixture f;
    f.host.linuxConsole = true;
    f.host.caps = true;
    f.input.attach(f.keyboard);
    EXPECT_EQ(f.host.written, "");
    EXPECT_EQ(f.input.lockHint(console::Language::Swedish), "");
    EXPECT_TRUE(f.capsOn());
    f.host.caps = false;
    f.input.settle(0.5);
    EXPECT_FALSE(f.capsOn());
    f.input.feed(kCtrlL + "x", 1.0);
    EXPECT_EQ(f.typed(), std::vector<std::string>{"x"});
    EXPECT_FALSE(f.capsOn());
  }
  {  // The kitty keyboard protocol: turned on when answered, its keys carry the locks.
    Fixture f;
    f.input.attach(f.keyboard);
    f.input.feed(kKittyAnswer + "\x1b[c", 0.1);
    EXPECT_EQ(f.host.protocolPushes, 1);
    f.input.feed("\x1b[97;65;65u", 0.2);  // a with Caps Lock on
    EXPECT_EQ(f.typed(), std::vector<std::string>{"A"});
    EXPECT_TRUE(f.capsOn());
    EXPECT_EQ(f.input.lockHint(console::Language::Swedish), "");
    f.input.feed(kCtrlL + "\x1b[97u", 0.3);  // and now off
    EXPECT_EQ(f.typed(), std::vector<std::string>{"a"});
    EXPECT_FALSE(f.capsOn());
  }
}

TEST(TerminalInput, CtrlCEndsTheRunAsAShellReportsItOnlyOnceAttached) {
  Fixture f;
  f.input.feed("\x03a", 0.0);  // no console yet: nothing to end or type
  EXPECT_FALSE(f.input.interrupted());
  f.input.attach(f.keyboard);
  try {
    f.input.feed("\x03", 1.0);
    FAIL() << "Ctrl+C did not end the run";
  } catch (const console::RunEnd& end) {
    EXPECT_EQ(end.exitCode, 130);
  }
  EXPECT_TRUE(f.input.interrupted());
}

TEST(TerminalInput, TabFastForwardsWhileItsRepeatsComeOrUntilItsRelease) {
  {  // No releases told: held a little past the last Tab.
    Fixture f;
    f.input.attach(f.keyboard);
    f.input.feed("\t", 0.0);
    EXPECT_TRUE(f.clock.fastForward());
    EXPECT_TRUE(f.typed().empty());
    const double letGo = f.input.nextWakeAt();
    ASSERT_TRUE(std::isfinite(letGo));
    f.input.settle(letGo - 0.01);
    EXPECT_TRUE(f.clock.fastForward());
    f.input.settle(letGo);
    EXPECT_FALSE(f.clock.fastForward());
    EXPECT_TRUE(std::isinf(f.input.nextWakeAt()));
  }
  {  // The kitty protocol tells the release: held until then, however long.
    Fixture f;
    f.input.attach(f.keyboard);
    f.input.feed(kKittyAnswer, 0.0);
    f.input.feed("\x1b[9u", 0.1);
    EXPECT_TRUE(f.clock.fastForward());
    EXPECT_TRUE(std::isinf(f.input.nextWakeAt()));
    f.input.settle(100.0);
    EXPECT_TRUE(f.clock.fastForward());
    f.input.feed("\x1b[9;1:3u", 100.1);
    EXPECT_FALSE(f.clock.fastForward());
    f.input.feed("\x1b[97u\x1b[9u", 101.0);  // another key's release is not Tab's
    f.input.feed("\x1b[97;1:3u", 101.5);
    EXPECT_TRUE(f.clock.fastForward());
    f.input.feed("\x1b[O", 102.0);  // the focus goes, and Tab's release with it
    EXPECT_FALSE(f.clock.fastForward());
  }
}

TEST(TerminalInput, F12TakesOneScreenshotAPressItsRepeatsNone) {
  Fixture f;
  f.input.attach(f.keyboard);
  for (const double t : {0.0, 0.6, 0.65, 0.7, 1.5})  // pressed, held (repeating), held
    f.input.feed(kF12, t);
  EXPECT_EQ(f.host.screenshots, 1);
  f.input.feed(kF12, 2.6);  // let go more than a repeat delay ago: a new press
  EXPECT_EQ(f.host.screenshots, 2);
  EXPECT_TRUE(f.typed().empty());
}

TEST(TerminalInput, WhereReleasesAreToldAHeldKeyRepeatsFromTheTypematicUntilItsRelease) {
  Fixture f;
  f.input.attach(f.keyboard);
  f.input.feed(kKittyAnswer, 0.0);
  f.input.feed("\x1b[98u\x1b[98;1:3u", 0.1);  // b pressed and let go: releases are told
  EXPECT_EQ(f.typed(), std::vector<std::string>{"b"});
  f.input.feed("\x1b[97u", 1.0);
  EXPECT_EQ(f.typed(), std::vector<std::string>{"a"});
  EXPECT_NEAR(f.input.nextWakeAt(), 1.0 + common::Typematic::kDelaySeconds, 1e-9);
  f.input.settle(1.0 + common::Typematic::kDelaySeconds - 0.01);
  EXPECT_TRUE(f.typed().empty());
  f.input.settle(2.0);  // half a second of repeats at the PC's pace
  const std::size_t repeats = f.typed().size();
  EXPECT_NEAR(static_cast<double>(repeats), 0.5 * common::Typematic::kRepeatsPerSecond, 1.5);
  f.input.feed("\x1b[97;1:3u", 2.0);
  f.input.settle(5.0);
  EXPECT_TRUE(f.typed().empty());
  EXPECT_TRUE(std::isinf(f.input.nextWakeAt()));
}

// Whatever a person types, in whatever pieces the bytes arrive, the title's
// lock says what the console's lock is, and the front end's own keys (the
// lock's, fast-forward, F12) never reach the program.
TEST(TerminalInput, PropertyTheTitlesLockIsTheConsolesAndTheFrontEndsKeysStayItsOwn) {
  const std::vector<std::string> pieces = {"a", "q", "Z", "\xc3\xa5", kCtrlL, "\t", kF12, kUp, "\x1b", "1", "\r"};
  std::mt19937 random(20261218);
  for (int run = 0; run < 2000; ++run) {
    Fixture f;
    if (random() % 4 == 0) f.keyboard.applyLockFlags(console::kCapsLockBit);
    f.input.attach(f.keyboard);
    std::string bytes;
    for (int i = 0, n = 1 + static_cast<int>(random() % 30); i < n; ++i) bytes += pieces[random() % pieces.size()];
    double t = 0.0;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t length = std::min<std::size_t>(1 + random() % 5, bytes.size() - at);
      f.input.feed(std::string_view(bytes).substr(at, length), t);
      at += length;
      t += static_cast<double>(random() % 100) / 1000.0;
      if (random() % 3 == 0) f.input.settle(t);
      if (random() % 5 == 0) f.keyboard.noteLockRead();
      for (const std::string& key : f.typed()) {
        ASSERT_NE(key, kCtrlL) << "run " << run;
        ASSERT_NE(key, "\t") << "run " << run;
        ASSERT_NE(key, console::extendedKey(console::keycode::kF12)) << "run " << run;
      }
      const std::string hint = f.input.lockHint(console::Language::Swedish);
      ASSERT_TRUE(hint == terminal::capsLockHint(f.capsOn(), false) || hint == terminal::capsLockHint(f.capsOn(), true))
          << "run " << run << ": " << hint;
    }
  }
}

}  // namespace
