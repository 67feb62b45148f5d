// Console time: scripted keys, waits, the idle end, the clock, sound timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "console/console.h"
#include "frontends/headless/headless.h"

namespace {

struct Rig {
  explicit Rig(const std::string& keys, double idle = 10.0, double timeOfDay = 0.0) {
    console::ConsoleOptions options;
    options.script = console::parseKeyScript(keys);
    options.idleSeconds = idle;
    options.startTimeOfDay = timeOfDay;
    con = std::make_unique<console::Console>(frontEnd.device(), std::move(options));
  }
  headless::HeadlessFrontEnd frontEnd;
  std::unique_ptr<console::Console> con;
};

TEST(ConsoleTime, BlockingReadsTakeScriptedKeysWithoutTimePassing) {
  Rig rig("ab");
  EXPECT_EQ(rig.con->waitChar(), 'a');
  EXPECT_EQ(rig.con->waitChar(), 'b');
  EXPECT_EQ(rig.con->now(), 0.0);
  EXPECT_THROW(rig.con->waitChar(), console::RunEnd);  // the script is used up
}

TEST(ConsoleTime, AWaitPassesDuringABlockingRead) {
  Rig rig("a{wait 2.5}b");
  EXPECT_EQ(rig.con->waitChar(), 'a');
  EXPECT_EQ(rig.con->waitChar(), 'b');
  EXPECT_DOUBLE_EQ(rig.con->now(), 2.5);
}

TEST(ConsoleTime, PollsLetTimePassUntilTheWaitIsOver) {
  Rig rig("{wait 1}x");
  int emptyPolls = 0;
  std::string key;
  while ((key = rig.con->inkey()).empty()) ++emptyPolls;
  EXPECT_EQ(key, "x");
  EXPECT_GE(rig.con->now(), 1.0);
  EXPECT_LT(rig.con->now(), 1.0 + 2 * console::Console::kLookSeconds);
  EXPECT_NEAR(emptyPolls, 1.0 / console::Console::kLookSeconds, 2);
}

TEST(ConsoleTime, ExtendedKeysPollWhole) {
  Rig rig("{Left}{F1}");
  EXPECT_EQ(rig.con->inkey(), console::extendedKey(75));
  EXPECT_EQ(rig.con->waitChar(), '\0');
  EXPECT_EQ(rig.con->waitChar(), char(59));
}

TEST(ConsoleTime, APollingProgramEndsIdleSecondsAfterTheScriptIsUsedUp) {
  Rig rig("x", 3.0);
  EXPECT_EQ(rig.con->inkey(), "x");
  try {
    for (;;) rig.con->inkey();
  } catch (const console::RunEnd& end) {
    EXPECT_EQ(end.exitCode, 0);
  }
  EXPECT_NEAR(rig.con->now(), 3.0, 0.01);
}

TEST(ConsoleTime, AProgramThatTakesNoKeysDoesNotHangTheRun) {
  // The program reads only the locks while keys wait in the buffer.
  Rig rig("XY{CapsLock}", 2.0);
  EXPECT_THROW(
      for (;;) {
        if (rig.con->lockFlags() & console::kCapsLockBit) break;
      },
      console::RunEnd);
}

TEST(ConsoleTime, LockTogglesAreTypedWhenTheProgramReadsTheLocks) {
  Rig rig("{wait 1}{CapsLock}{NumLock}");
  int reads = 0;
  while ((rig.con->lockFlags() & console::kCapsLockBit) == 0) ++reads;
  EXPECT_GE(rig.con->now(), 1.0);
  EXPECT_EQ(rig.con->lockFlags(), console::kCapsLockBit | console::kNumLockBit);
}

TEST(ConsoleTime, ClockCountsTicksAndWrapsAtMidnight) {
  Rig rig("", 10.0, 23 * 3600 + 59 * 60 + 59);
  EXPECT_EQ(rig.con->timeText(), "23:59:59");
  const double before = rig.con->timer();
  EXPECT_NEAR(before, 86399.0, 0.06);
  rig.con->sleep(2.0);
  EXPECT_EQ(rig.con->timeText(), "00:00:01");
  EXPECT_LT(rig.con->timer(), 1.1);
  // The clock moves in ticks of 65536 / 1193182 s.
  const double tick = 65536.0 / 1193182.0;
  const double t = rig.con->timer();
  EXPECT_NEAR(t / tick, std::round(t / tick), 1e-6);
}

TEST(ConsoleTime, RandomNumbersRepeatPerSeedAndStayBelowOne) {
  Rig rig("");
  rig.con->randomize(-1234.5);
  std::vector<float> first;
  for (int i = 0; i < 1000; ++i) {
    first.push_back(rig.con->rnd());
    EXPECT_GE(first.back(), 0.0f);
    EXPECT_LT(first.back(), 1.0f);
  }
  rig.con->randomize(-1234.5);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(rig.con->rnd(), first[i]);
  rig.con->randomize(0.0);
  const float zero = rig.con->rnd();
  rig.con->randomize(-0.0);
  EXPECT_EQ(rig.con->rnd(), zero);
}

TEST(ConsoleTime, ForegroundTonesFollowOneAnotherAndTheProgramGoesOn) {
  Rig rig("");
  rig.con->tone(440, 18.2);  // one second
  EXPECT_EQ(rig.con->now(), 0.0);
  rig.con->tone(880, 9.1);  // waits for the first to end
  EXPECT_DOUBLE_EQ(rig.con->now(), 1.0);
  rig.con->playMusic("T120L4C");  // foreground music returns when played
  EXPECT_DOUBLE_EQ(rig.con->now(), 2.0);
}

TEST(ConsoleTime, BackgroundQueueHoldsThirtyTwoEntries) {
  Rig rig("");
  rig.con->playMusic("MBT120L4");
  for (int i = 0; i < 32; ++i) rig.con->playMusic("C");
  EXPECT_EQ(rig.con->now(), 0.0);
  EXPECT_EQ(rig.con->queuedNotes(), 32);
  rig.con->tone(1000, 1);  // joins behind the music once an entry has played
  EXPECT_NEAR(rig.con->now(), 0.5, 0.01);
  int looks = 0;
  while (rig.con->queuedNotes() > 0) ++looks;
  EXPECT_NEAR(rig.con->now(), 16.0 + 1 / 18.2, 0.01);
}

// The speaker's live timeline stays short by itself: every sound the console
// schedules forgets those that ended kSpeakerMemorySeconds before it, so no
// front end has to prune it, however long the music plays; what is sounding
// and what is queued ahead stay.
TEST(ConsoleTime, TheSpeakersTimelineKeepsOnlyRecentAndQueuedSounds) {
  Rig rig("");
  rig.con->playMusic("MBT120L4");  // half a second a note
  constexpr double kNoteSeconds = 0.5;
  constexpr std::size_t kMost = console::Console::kMusicQueueCapacity +
                                static_cast<std::size_t>(console::Console::kSpeakerMemorySeconds / kNoteSeconds) + 2;
  std::size_t longest = 0;
  for (int i = 0; i < 2000; ++i) {
    rig.con->playMusic(i % 2 ? "C" : "E");
    const double now = rig.con->now();
    const std::vector<console::SoundEvent> live = rig.con->speaker().eventsBetween(-1e9, 1e9);
    longest = std::max(longest, live.size());
    EXPECT_FALSE(rig.con->speaker().eventsBetween(now - console::Console::kSpeakerMemorySeconds, now + 1.0).empty());
  }
  EXPECT_GT(rig.con->now(), 900.0);  // a quarter of an hour of music
  EXPECT_GE(longest, static_cast<std::size_t>(console::Console::kMusicQueueCapacity));
  EXPECT_LE(longest, kMost);
}

TEST(ConsoleTime, ToneRangesAreChecked) {
  Rig rig("");
  EXPECT_THROW(rig.con->tone(36, 1), console::ConsoleError);
  EXPECT_THROW(rig.con->tone(440, -1), console::ConsoleError);
  EXPECT_NO_THROW(rig.con->tone(32767, 4));  // silence
}

}  // namespace
