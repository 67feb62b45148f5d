// Recording and replaying sessions: the file reads back what it wrote, and a
// session played on a real-time device, whose clock runs on while the program
// computes, replays on the headless console to the same screen and sound.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_text.h"
#include "console/session_device.h"
#include "console/session_file.h"
#include "frame/program.h"
#include "frame/program_host.h"
#include "frontends/headless/headless.h"
#include "programs/registry.h"

namespace {

TEST(SessionFile, EveryKeyReadsBackAsItWasWritten) {
  std::vector<std::string> keys;
  for (int code = 1; code < 256; ++code) keys.push_back(std::string(1, static_cast<char>(code)));
  for (int code = 0; code < 256; ++code) keys.push_back(console::extendedKey(code));
  std::string text = "kavaluna-session 1\nprogram KAVALUNA\nseed clock\ntime 12:00:00\nlocks none\n";
  for (std::size_t i = 0; i < keys.size(); ++i)
    text +=
        console::sessionEventLine({console::SessionEvent::Kind::Key, 1.0 + static_cast<double>(i) / 1000.0, keys[i]});
  const console::Session session = console::parseSession(text);
  ASSERT_EQ(session.events.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(session.events[i].key, keys[i]) << console::sessionKeyText(keys[i]);
    EXPECT_EQ(session.events[i].time, 1.0 + static_cast<double>(i) / 1000.0);
  }
  EXPECT_EQ(console::sessionKeyText("\r"), "{Enter}");
  EXPECT_EQ(console::sessionKeyText(console::extendedKey(console::keycode::kUp)), "{Up}");
  EXPECT_EQ(console::sessionKeyText("\x86"), "å");
  EXPECT_EQ(console::sessionKeyText("\x03"), "{code 3}");
  EXPECT_EQ(console::sessionKeyText(console::extendedKey(15)), "{ext 15}");
}

TEST(SessionFile, TheHeaderReadsBack) {
  console::SessionStart start;
  start.program = "ZUDOR";
  start.seed = -7;
  start.timeOfDay = 23 * 3600 + 59 * 60 + 58;
  start.locks = console::kNumLockBit;
  start.lookSeconds = 0.025;
  start.startTime = 0.1 + 0.2;  // not a short decimal: written as 0.30000000000000004
  start.gamesFile = "data/GAMES.FIL";
  const std::string text = console::sessionHeaderText(start) + "0.5 end\n";
  const console::Session session = console::parseSession(text);
  EXPECT_EQ(session.start.program, "ZUDOR");
  EXPECT_EQ(session.start.seed, -7);
  EXPECT_EQ(session.start.timeOfDay, start.timeOfDay);
  EXPECT_EQ(session.start.locks, console::kNumLockBit);
  EXPECT_EQ(session.start.lookSeconds, 0.025);
  EXPECT_EQ(session.start.startTime, 0.1 + 0.2);
  EXPECT_EQ(session.start.gamesFile, "data/GAMES.FIL");
  ASSERT_TRUE(session.end);
  EXPECT_EQ(session.end->kind, console::SessionEvent::Kind::End);
  EXPECT_NE(text.find("time 23:59:58\n"), std::string::npos);
  EXPECT_NE(text.find("locks num\n"), std::string::npos);
  // Times are written in the shortest digits that read back as the same number.
  EXPECT_EQ(console::sessionTimeText(2.014999999999979), "2.014999999999979");
  EXPECT_EQ(console::sessionTimeText(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(console::sessionTimeText(0.005), "0.005");
  EXPECT_EQ(console::sessionTimeText(2.0), "2");
  EXPECT_EQ(console::sessionTimeText(1e7), "10000000");
}

TEST(SessionFile, TheLanguageIsWrittenOnlyWhenNotSwedish) {
  console::SessionStart start;
  start.program = "TOWERS";
  EXPECT_EQ(console::sessionHeaderText(start).find("language"), std::string::npos);
  start.language = console::Language::English;
  const std::string text = console::sessionHeaderText(start) + "0.5 end\n";
  EXPECT_NE(text.find("\nlanguage en\n"), std::string::npos);
  EXPECT_EQ(console::parseSession(text).start.language, console::Language::English);
  // A session from before the line was written is Swedish.
  const std::string old = "kavaluna-session 1\nprogram TOWERS\nseed clock\ntime 12:00:00\nlocks none\n0.5 end\n";
  EXPECT_EQ(console::parseSession(old).start.language, console::Language::Swedish);
  try {
    console::parseSession("kavaluna-session 1\nprogram TOWERS\nlanguage de\n");
    FAIL() << "language de was taken";
  } catch (const console::ConsoleError& error) {
    EXPECT_STREQ(error.what(), "line 3: the language is sv or en");
  }
}

// A device like the window: its clock is wall time, which runs on while the
// program computes (every look at it costs a little), and a person's keys and
// lock changes arrive at their own wall times while the program waits.
class PersonAtADevice final : public console::Device {
 public:
  struct Input {
    double at;
    std::string key;  // empty: a lock change
    std::uint8_t locks = 0;
  };
  PersonAtADevice(std::vector<Input> inputs, double closeAt) : inputs_(std::move(inputs)), closeAt_(closeAt) {}
  void attach(console::Keyboard& keyboard) { keyboard_ = &keyboard; }

  double now() override { return wall_ += 0.0003; }
  double lookSeconds() const override { return 0.02; }
  void resumeAt(double t) override { wall_ = t; }
  void waitUntil(double until, bool wakeOnInput) override {
    const std::uint64_t before = keyboard_->inputCount();
    for (;;) {
      const double next = next_ < inputs_.size() ? inputs_[next_].at : closeAt_;
      if (next > until) {
        wall_ = std::max(wall_, until) + 0.0004;  // a sleep wakes a little late
        return;
      }
      wall_ = std::max(wall_, next);
      if (next_ == inputs_.size()) throw console::RunEnd{0};  // the window is closed
      const Input& input = inputs_[next_++];
      if (input.key.empty()) {
        keyboard_->setLockFlags(input.locks);
        keyboard_->noteLockChange();
      } else {
        keyboard_->press(input.key);
      }
      if (wakeOnInput && keyboard_->inputCount() != before) return;
    }
  }

 private:
  std::vector<Input> inputs_;
  double closeAt_;
  std::size_t next_ = 0;
  double wall_ = 0.21;  // the window took a moment to open
  console::Keyboard* keyboard_ = nullptr;
};

std::string textWithoutLastLine(const std::string& text) {
  return text.substr(0, text.rfind('\n', text.size() - 2) + 1);
}

struct Outcome {
  std::string screen;
  std::string sound;
  int exitCode = 0;
  std::string mismatch;
};

Outcome play(console::Device& device, console::SessionDevice& session,
             const std::function<void(console::Keyboard&)>& attach) {
  console::ConsoleOptions options;
  options.startTimeOfDay = 10 * 3600.0;
  options.locateFile = [](const std::string& name) { return std::string(KAVALUNA_SOURCE_DIR) + "/data/" + name; };
  (void)device;
  console::Console console(session, options);
  console.speaker().enableLog();
  attach(console.keyboard());
  console::SessionStart start;
  start.program = "KAVALUNA";
  start.timeOfDay = *options.startTimeOfDay;
  session.begin(console.keyboard(), start);
  Outcome outcome;
  console::SessionEnding ending = console::SessionEnding::ProgramEnded;
  try {
    frame::ProgramHost host(console, programs::systemPrograms());
    host.run("KAVALUNA");
  } catch (const console::RunEnd& end) {
    outcome.exitCode = end.exitCode;
    ending = console::SessionEnding::Stopped;
  }
  outcome.mismatch = session.finish(ending);
  outcome.screen = console::screenText(console.screen());
  std::ostringstream sound;
  console.speaker().writeLog(sound);
  outcome.sound = sound.str();
  return outcome;
}

TEST(SessionReplay, AWindowLikeSessionReplaysHeadlessToTheSameScreenAndSound) {
  using Input = PersonAtADevice::Input;
  // The menu, ZUDOR for two (Caps Lock on first), names, and pieces dropped.
  const std::vector<Input> inputs = {{1.337, "7"},
                                     {2.9, {}, console::kCapsLockBit},
                                     {5.41, "2"},
                                     {6.2, "A"},
                                     {6.31, "\r"},
                                     {7.05, "B"},
                                     {7.1, "\r"},
                                     {8.77, "\r"},
                                     {8.78, "\r"},
                                     {9.9, "\r"},
                                     {10.43, console::extendedKey(console::keycode::kLeft)},
                                     {10.44, "\r"},
                                     {12.5, "\r"}};
  PersonAtADevice person(inputs, 15.25);
  console::SessionRecorder recorder;
  console::SessionDevice recording(person, recorder);
  const Outcome played = play(person, recording, [&](console::Keyboard& keyboard) { person.attach(keyboard); });
  EXPECT_EQ(played.exitCode, 0);
  const std::string& text = recorder.text();
  EXPECT_NE(text.find(" locks caps\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" key {Left}\n"), std::string::npos) << text;
  EXPECT_NE(text.find("look 0.02\n"), std::string::npos) << text;
  ASSERT_TRUE(text.ends_with(" stop\n")) << text;
  EXPECT_NE(played.screen.find("Din tur, "), std::string::npos) << "the match never began:\n" << played.screen;

  headless::HeadlessDevice headless;
  console::SessionDevice replaying(headless, console::parseSession(text), 1.0, false);
  const Outcome replayed = play(headless, replaying, [](console::Keyboard&) {});
  EXPECT_EQ(replayed.mismatch, "");
  EXPECT_EQ(replayed.exitCode, 0);
  EXPECT_EQ(replayed.screen, played.screen);
  EXPECT_EQ(replayed.sound, played.sound);
  EXPECT_FALSE(played.sound.empty());

  // Replayed while recording, it writes its recording again, byte for byte.
  headless::HeadlessDevice again;
  console::SessionRecorder rerecorder;
  console::SessionDevice rerecording(again, console::parseSession(text), 1.0, false);
  rerecording.recordAlso(rerecorder, {});
  const Outcome rerecorded = play(again, rerecording, [](console::Keyboard&) {});
  EXPECT_EQ(rerecorded.mismatch, "");
  EXPECT_EQ(rerecorder.text(), text);
}

TEST(SessionReplay, AKeyFromTheFrontEndStopsAReplayAtItsPace) {
  const std::string text =
      "kavaluna-session 1\nprogram KAVALUNA\nseed clock\ntime 10:00:00\nlocks none\n1 key 7\n20 stop\n";
  // Someone presses a key two seconds into the replay.
  PersonAtADevice person({{2.0, "x"}}, 100.0);
  console::SessionDevice replaying(person, console::parseSession(text), 1.0, true);
  const Outcome outcome = play(person, replaying, [&](console::Keyboard& keyboard) { person.attach(keyboard); });
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.mismatch, "");
  EXPECT_EQ(outcome.screen.find("Vill Du starta"), std::string::npos);  // ZUDOR never got further
}

// A run kept as it grows is continued from any moment it was killed at: the
// continued run catches up silently, hands over where the recording stood,
// and the person's later keys finish it as they finished the run that was
// never killed. Its recording is the kept text and what followed, one
// session that replays to the same end.
TEST(SessionContinue, AKilledRunContinuesFromEveryLineToTheSameEnd) {
  using Input = PersonAtADevice::Input;
  const std::vector<Input> inputs = {{1.337, "7"},  {2.9, {}, console::kCapsLockBit},
                                     {5.41, "2"},   {6.2, "A"},
                                     {6.31, "\r"},  {7.05, "B"},
                                     {7.1, "\r"},   {8.77, "\r"},
                                     {9.9, "\r"},   {10.43, console::extendedKey(console::keycode::kLeft)},
                                     {10.44, "\r"}, {12.5, "\r"},
                                     {13.1, "3"},   {13.5, "\r"}};
  PersonAtADevice person(inputs, 15.25);
  console::SessionRecorder recorder;
  console::SessionDevice recording(person, recorder);
  const Outcome played = play(person, recording, [&](console::Keyboard& keyboard) { person.attach(keyboard); });
  const std::string whole = recorder.text();
  ASSERT_NE(played.screen.find("Din tur, "), std::string::npos) << played.screen;

  std::vector<std::size_t> lineEnds;  // after the header, each event line's end
  const std::size_t eventsFrom = whole.find("\nstart ");
  for (std::size_t at = whole.find('\n', eventsFrom + 1); at != std::string::npos; at = whole.find('\n', at + 1))
    lineEnds.push_back(at + 1);
  lineEnds.pop_back();  // the stop line: a stopped run continues as one cut there
  for (std::size_t cut = 0; cut < lineEnds.size(); ++cut) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " lines");
    const std::string kept = whole.substr(0, lineEnds[cut]);
    const console::Session session = console::parseSession(kept);
    // The person typed the keys the kept text lacks after it.
    std::vector<Input> later;
    for (const Input& input : inputs)
      if (input.at > session.lastTime + 0.001) later.push_back(input);
    PersonAtADevice again(later, 15.25);
    console::SessionRecorder continued;
    continued.resume(kept);
    console::SessionDevice continuing(again, session, continued);
    const Outcome outcome = play(again, continuing, [&](console::Keyboard& keyboard) { again.attach(keyboard); });
    EXPECT_TRUE(continuing.handedOver());
    EXPECT_EQ(outcome.mismatch, "");
    EXPECT_EQ(outcome.screen, played.screen);
    ASSERT_TRUE(continued.text().starts_with(kept));
    ASSERT_TRUE(continued.text().ends_with(" stop\n")) << continued.text();

    headless::HeadlessDevice headless;
    console::SessionDevice replaying(headless, console::parseSession(continued.text()), 1.0, false);
    const Outcome replayed = play(headless, replaying, [](console::Keyboard&) {});
    EXPECT_EQ(replayed.mismatch, "");
    EXPECT_EQ(replayed.screen, played.screen);
  }
}

// Catching up takes no time on the device and shows nothing: the device's
// clock is set once to where the run will go on, before the first key is
// replayed, and again where it hands over.
TEST(SessionContinue, CatchingUpNeverWaitsOnTheDevice) {
  class CountingDevice final : public console::Device {
   public:
    double now() override { return clock; }
    void waitUntil(double until, bool) override {
      if (resumedAt.size() < 2) ++waitsCatchingUp;
      if (until > 100.0) throw console::RunEnd{0};  // the window is closed
      clock = std::max(clock, until);
    }
    void resumeAt(double t) override {
      resumedAt.push_back(t);
      clock = t;
    }
    double clock = 0.0;
    int waitsCatchingUp = 0;
    std::vector<double> resumedAt;
  };
  const std::string text =
      "kavaluna-session 1\nprogram KAVALUNA\nseed 1\ntime 10:00:00\nlocks none\nstart 0.3\n"
      "1 key 7\n3 key 2\n4 key A\n4.5 key {Enter}\n50 stop\n";
  CountingDevice device;
  console::SessionRecorder recorder;
  recorder.resume(textWithoutLastLine(text));
  console::SessionDevice continuing(device, console::parseSession(textWithoutLastLine(text)), recorder);
  (void)play(device, continuing, [](console::Keyboard&) {});
  ASSERT_EQ(device.resumedAt.size(), 2U);
  EXPECT_EQ(device.resumedAt[0], 4.5);
  EXPECT_EQ(device.resumedAt[1], 4.5);
  EXPECT_EQ(continuing.handedOver(), true);
  EXPECT_EQ(device.waitsCatchingUp, 0);
  EXPECT_TRUE(recorder.text().starts_with(textWithoutLastLine(text)));
}

// A replay taken over plays on from that moment: the recording is the
// replayed text up to it and the player's keys after, and it replays to the
// same end as the run played straight through.
TEST(SessionTakeOver, ThePlayerTakesTheKeysMidReplayAndPlaysOn) {
  using Input = PersonAtADevice::Input;
  const std::vector<Input> inputs = {{1.337, "7"}, {2.9, {}, console::kCapsLockBit},
                                     {5.41, "2"},  {6.2, "A"},
                                     {6.31, "\r"}, {7.05, "B"},
                                     {7.1, "\r"},  {8.77, "\r"},
                                     {9.9, "\r"},  {10.43, "\r"}};
  PersonAtADevice person(inputs, 15.25);
  console::SessionRecorder recorder;
  console::SessionDevice recording(person, recorder);
  const Outcome played = play(person, recording, [&](console::Keyboard& keyboard) { person.attach(keyboard); });
  const std::string text = recorder.text();

  for (const double takeAt : {0.5, 6.25, 7.07, 9.0, 11.0}) {
    SCOPED_TRACE("taken over at " + std::to_string(takeAt));
    std::vector<Input> later = {{takeAt, "t"}};
    for (const Input& input : inputs)
      if (input.at > takeAt) later.push_back(input);
    PersonAtADevice again(later, 15.25);
    console::SessionRecorder taken;
    console::SessionDevice replaying(again, console::parseSession(text), 1.0, true);
    replaying.allowTakeOver(taken, text, 't');
    const Outcome outcome = play(again, replaying, [&](console::Keyboard& keyboard) { again.attach(keyboard); });
    EXPECT_TRUE(replaying.handedOver());
    EXPECT_EQ(outcome.mismatch, "");
    EXPECT_EQ(outcome.screen, played.screen);
    const std::string header = text.substr(0, text.find("\nstart ") + 1);
    EXPECT_TRUE(taken.text().starts_with(header)) << taken.text();
    EXPECT_EQ(taken.text().find(" t\n"), std::string::npos) << "the taking key reached the program";

    headless::HeadlessDevice headless;
    console::SessionDevice replayed(headless, console::parseSession(taken.text()), 1.0, false);
    EXPECT_EQ(play(headless, replayed, [](console::Keyboard&) {}).screen, played.screen);
  }
}

// A front end that switches a lock of its own on when a program reads the
// locks (the terminal's): the program sees it at once in a recorded run, as
// in one not recorded, and the replay gives the read the same answer.
TEST(SessionLocks, ALockSwitchedOnForAReadIsSeenByThatReadAndItsReplay) {
  PersonAtADevice person({{1.2, "7"}}, 6.0);
  console::SessionRecorder recorder;
  console::SessionDevice recording(person, recorder);
  const Outcome played = play(person, recording, [&](console::Keyboard& keyboard) {
    person.attach(keyboard);
    keyboard.setLockReadListener([&keyboard] { keyboard.setLockFlags(console::kCapsLockBit); });
  });
  EXPECT_EQ(played.screen.find("CAPS LOCK"), std::string::npos) << played.screen;
  EXPECT_NE(recorder.text().find(" locks caps\n"), std::string::npos) << recorder.text();

  headless::HeadlessDevice headless;
  console::SessionDevice replaying(headless, console::parseSession(recorder.text()), 1.0, false);
  const Outcome replayed = play(headless, replaying, [](console::Keyboard&) {});
  EXPECT_EQ(replayed.mismatch, "");
  EXPECT_EQ(replayed.screen, played.screen);
}

}  // namespace
