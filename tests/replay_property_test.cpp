// A recording replays exactly, whatever was played and however: random
// sessions in all seven programs, typed from key scripts with long waits, and
// typed by the soak's typist at a device whose clock starts late and runs on
// while the program computes, are recorded and then replayed, at the
// recorded pace or at another speed, while recording again. The second
// recording equals the first byte for byte, the replay ends as recorded, and
// the screen, the picture and the sound log are the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_text.h"
#include "console/session_device.h"
#include "console/session_file.h"
#include "frame/program_host.h"
#include "frontends/common/run_ending.h"
#include "frontends/headless/headless.h"
#include "programs/registry.h"
#include "render/renderer.h"
#include "tools/soak/typist.h"

namespace {

const std::vector<std::string> kPrograms = {"KAVALUNA", "VELMORI", "EIGHT", "VOVEZU", "ZUDOR", "SKORVATE", "TOWERS"};

// A stroke at the moment the person makes it (seconds after the last one).
struct TimedStroke {
  double gap = 0.0;
  soak::Stroke stroke;
};

// A device like the window or the terminal: its clock starts late (the
// front end's start-up), runs on a little at every look (wall time passes
// while the program computes) and wakes a little late from a sleep; a
// person's strokes arrive at their own wall times. Without strokes, and
// never closed, it is the clock a paced replay sleeps on.
class WallClockDevice final : public console::Device {
 public:
  WallClockDevice(double start, double look, std::uint64_t seed, std::vector<TimedStroke> strokes, double closeAfter)
      : wall_(start), look_(look), random_(seed) {
    double at = start;
    for (TimedStroke& s : strokes) {
      at += s.gap;
      strokes_.push_back({at, std::move(s.stroke)});
    }
    closeAt_ = at + closeAfter;
  }
  void attach(console::Keyboard& keyboard) { keyboard_ = &keyboard; }

  double now() override { return wall_ += std::uniform_real_distribution<double>(0.0, 0.0004)(random_); }
  double lookSeconds() const override { return look_; }
  void waitUntil(double until, bool wakeOnInput) override {
    const std::uint64_t before = keyboard_->inputCount();
    for (;;) {
      const double next = next_ < strokes_.size() ? strokes_[next_].at : closeAt_;
      if (next > until) {
        wall_ = std::max(wall_, until) + std::uniform_real_distribution<double>(0.0, 0.002)(random_);
        return;
      }
      wall_ = std::max(wall_, next);
      if (next_ == strokes_.size()) throw console::RunEnd{0};  // the window is closed
      const soak::Stroke& stroke = strokes_[next_++].stroke;
      if (stroke.kind == soak::Stroke::Kind::Key) {
        keyboard_->press(stroke.key);
      } else {
        const std::uint8_t bit =
            stroke.kind == soak::Stroke::Kind::CapsLock ? console::kCapsLockBit : console::kNumLockBit;
        keyboard_->setLockFlags(keyboard_->lockFlags() ^ bit);
        keyboard_->noteLockChange();
      }
      if (wakeOnInput && keyboard_->inputCount() != before) return;
    }
  }

 private:
  struct At {
    double at;
    soak::Stroke stroke;
  };
  double wall_;
  double look_;
  std::mt19937_64 random_;
  std::vector<At> strokes_;
  std::size_t next_ = 0;
  double closeAt_ = std::numeric_limits<double>::infinity();
  console::Keyboard* keyboard_ = nullptr;
};

// What decides a run, as the command line would give it.
struct RunPlan {
  std::string program;
  std::optional<std::int64_t> seed;
  double timeOfDay = 0.0;
  bool capsLock = false;
  console::Language language = console::Language::Swedish;
  std::string keys;  // a key script, or none
};

struct Played {
  std::string recording;  // the session the run wrote
  std::string screen;
  std::vector<std::uint32_t> picture;
  std::string sound;
  console::SessionEnding ending = console::SessionEnding::ProgramEnded;
  int exitCode = 0;
  std::string mismatch;
};

console::ConsoleOptions optionsOf(const RunPlan& plan) {
  console::ConsoleOptions options;
  options.startTimeOfDay = plan.timeOfDay;
  options.seed = plan.seed;
  options.capsLock = plan.capsLock;
  options.language = plan.language;
  options.idleSeconds = 3.0;
  options.locateFile = [](const std::string& name) { return std::string(KAVALUNA_SOURCE_DIR) + "/data/" + name; };
  return options;
}

// Plays the plan's program on `session` as the runner does, and keeps what it left.
Played play(const RunPlan& plan, console::ConsoleOptions options, console::SessionDevice& session,
            console::SessionRecorder& recorder, WallClockDevice* person) {
  console::Console console(session, std::move(options));
  console.speaker().enableLog();
  if (person) person->attach(console.keyboard());
  console::SessionStart start;
  start.program = plan.program;
  start.seed = plan.seed;
  start.timeOfDay = plan.timeOfDay;
  start.language = plan.language;
  const common::RunEnding end = common::runToItsEnd([&] {
    session.begin(console.keyboard(), start);
    frame::ProgramHost host(console, programs::systemPrograms());
    host.run(plan.program);
  });
  Played played;
  played.ending = end.ending;
  played.exitCode = end.exitCode;
  int untyped = 0;
  for (const console::ScriptItem& item : console.scriptLeft())
    if (item.line > 0 && untyped == 0) untyped = item.line;
  played.mismatch = session.finish(end.ending, untyped);
  played.recording = recorder.text();
  played.screen = console::screenText(console.screen());
  played.picture = render::renderScreen(console.screen()).pixels;
  std::ostringstream sound;
  console.speaker().writeLog(sound);
  played.sound = sound.str();
  return played;
}

// Replays `recording` on a headless console or, at `speed`, on a paced clock,
// recording again.
Played replay(const std::string& recording, double speed, bool paced, std::uint64_t seed) {
  console::Session session = console::parseSession(recording);
  RunPlan plan;
  plan.program = session.start.program;
  plan.seed = session.start.seed;
  plan.timeOfDay = session.start.timeOfDay;
  plan.language = session.start.language;
  std::vector<double> typedTimes;
  for (const console::ScriptItem& item : session.typed) typedTimes.push_back(*item.at);
  console::ConsoleOptions options = optionsOf(plan);
  options.script = std::move(session.typed);
  headless::HeadlessDevice headless;
  std::mt19937_64 random(seed);
  WallClockDevice clock(std::uniform_real_distribution<double>(0.0, 5.0)(random), 0.02, seed, {},
                        std::numeric_limits<double>::infinity());
  console::Device& inner = paced ? static_cast<console::Device&>(clock) : headless;
  console::SessionDevice device(inner, std::move(session), speed, paced);
  console::SessionRecorder recorder;
  device.recordAlso(recorder, std::move(typedTimes));
  return play(plan, std::move(options), device, recorder, paced ? &clock : nullptr);
}

// A person's strokes for `program`: the typist's keys and locks, at the
// typist's pace, with quick taps, keys typed at once and now and then a long wait.
std::vector<TimedStroke> strokesFor(const std::string& program, soak::Typist& typist, int count) {
  const soak::Profile profile = soak::profileFor(program, program);
  std::vector<TimedStroke> strokes;
  bool caps = true;
  for (int i = 0; i < count; ++i) {
    TimedStroke s;
    const double kind = typist.uniform(0.0, 1.0);
    s.gap = kind < 0.65   ? typist.gap(profile)
            : kind < 0.85 ? typist.uniform(0.07, 0.15)
            : kind < 0.97 ? 0.0
                          : typist.uniform(20.0, 400.0);
    s.stroke = typist.next(profile, caps);
    if (s.stroke.kind == soak::Stroke::Kind::CapsLock) caps = !caps;
    if (s.stroke.kind == soak::Stroke::Kind::Key && s.stroke.key.empty()) continue;
    strokes.push_back(std::move(s));
  }
  return strokes;
}

std::string scriptOf(const std::vector<TimedStroke>& strokes) {
  std::string script;
  for (const TimedStroke& s : strokes) {
    if (s.gap > 0.0) {
      std::ostringstream wait;
      wait.precision(17);
      wait << "{wait " << s.gap << "}";
      script += wait.str();
    }
    switch (s.stroke.kind) {
      case soak::Stroke::Kind::Key: script += soak::scriptText(s.stroke.key); break;
      case soak::Stroke::Kind::CapsLock: script += "{CapsLock}"; break;
      case soak::Stroke::Kind::NumLock: script += "{NumLock}"; break;
    }
  }
  return script;
}

RunPlan randomPlan(const std::string& target, soak::Typist& typist) {
  RunPlan plan;
  // A game from the menu, or started by its own name.
  const bool fromMenu = target != "KAVALUNA" && typist.chance(0.5);
  plan.program = fromMenu ? "KAVALUNA" : target;
  if (typist.chance(0.5)) plan.seed = typist.below(1000000) - 500000;
  plan.timeOfDay = static_cast<double>(typist.below(86400));
  plan.capsLock = typist.chance(0.8);
  plan.language = typist.chance(0.3) ? console::Language::English : console::Language::Swedish;
  return plan;
}

void expectSame(const Played& recorded, const Played& replayed, const std::string& what) {
  EXPECT_EQ(replayed.mismatch, "") << what;
  EXPECT_EQ(replayed.recording, recorded.recording) << what;
  EXPECT_EQ(replayed.exitCode, recorded.exitCode) << what;
  EXPECT_EQ(replayed.screen, recorded.screen) << what;
  EXPECT_TRUE(replayed.picture == recorded.picture) << what;
  EXPECT_EQ(replayed.sound, recorded.sound) << what;
}

double randomSpeed(soak::Typist& typist) {
  static const double kSpeeds[] = {0.01, 0.5, 1.0, 2.0, 7.3, 1000.0};
  return kSpeeds[typist.below(6)];
}

constexpr int kSessionsPerProgram = 100;

// A random session for `target` typed from a key script, recorded headless;
// `waitStep`: its waits are whole multiples of it, as people write them (0: any).
Played recordScripted(const std::string& target, soak::Typist& typist, double waitStep, int strokeCount,
                      std::string& keys) {
  RunPlan plan = randomPlan(target, typist);
  std::vector<TimedStroke> strokes = strokesFor(target, typist, strokeCount);
  const int entry = soak::menuEntryOf(target);
  if (plan.program == "KAVALUNA" && entry > 0)
    strokes.insert(strokes.begin(),
                   TimedStroke{typist.uniform(0.5, 2.0), {soak::Stroke::Kind::Key, std::to_string(entry)}});
  if (waitStep > 0.0)
    for (TimedStroke& s : strokes) s.gap = std::round(s.gap / waitStep) * waitStep;
  plan.keys = keys = scriptOf(strokes);
  console::ConsoleOptions options = optionsOf(plan);
  options.scriptText = plan.keys;
  headless::HeadlessDevice headless;
  console::SessionRecorder recorder;
  console::SessionDevice recording(headless, recorder);
  return play(plan, std::move(options), recording, recorder, nullptr);
}

TEST(ReplayProperty, ScriptedSessionsReplayToTheByte) {
  int sessions = 0;
  for (const std::string& target : kPrograms) {
    soak::Typist typist(std::hash<std::string>()(target) ^ 0x5eed);
    for (int i = 0; i < kSessionsPerProgram; ++i) {
      std::string keys;
      const Played recorded =
          recordScripted(target, typist, typist.chance(0.5) ? 0.001 : 0.0, 4 + typist.below(30), keys);
      const std::string what = target + " session " + std::to_string(i) + ", keys " + keys;
      ASSERT_NE(recorded.recording.find(" typed "), std::string::npos) << what;
      const bool paced = typist.chance(0.3);
      const Played replayed = replay(recorded.recording, paced ? randomSpeed(typist) : 1.0, paced, typist.below(1000));
      expectSame(recorded, replayed, what + "\n" + recorded.recording);
      if (HasFailure()) return;
      ++sessions;
    }
  }
  EXPECT_EQ(sessions, kSessionsPerProgram * static_cast<int>(kPrograms.size()));
}

TEST(ReplayProperty, SessionsAtAWallClockReplayToTheByte) {
  int sessions = 0;
  int withKeys = 0;  // sessions in which a key reached the program
  for (const std::string& target : kPrograms) {
    soak::Typist typist(std::hash<std::string>()(target) ^ 0x7a11);
    for (int i = 0; i < kSessionsPerProgram; ++i) {
      const RunPlan plan = randomPlan(target, typist);
      std::vector<TimedStroke> strokes = strokesFor(target, typist, 4 + typist.below(30));
      const int entry = soak::menuEntryOf(target);
      if (plan.program == "KAVALUNA" && entry > 0)
        strokes.insert(strokes.begin(),
                       TimedStroke{typist.uniform(0.5, 2.0), {soak::Stroke::Kind::Key, std::to_string(entry)}});
      // The front end starts up to a few seconds late; the person closes it a while after the last stroke.
      WallClockDevice person(typist.uniform(0.0, 4.0), typist.chance(0.5) ? 0.005 : 0.02, typist.below(1000000),
                             strokes, typist.uniform(0.0, 5.0));
      console::SessionRecorder recorder;
      console::SessionDevice recording(person, recorder);
      const Played recorded = play(plan, optionsOf(plan), recording, recorder, &person);
      const std::string what = target + " wall-clock session " + std::to_string(i);
      if (recorded.recording.find(" key ") != std::string::npos) ++withKeys;
      const bool paced = typist.chance(0.3);
      const Played replayed = replay(recorded.recording, paced ? randomSpeed(typist) : 1.0, paced, typist.below(1000));
      expectSame(recorded, replayed, what + "\n" + recorded.recording);
      if (HasFailure()) return;
      ++sessions;
    }
  }
  EXPECT_EQ(sessions, kSessionsPerProgram * static_cast<int>(kPrograms.size()));
  EXPECT_GT(withKeys, sessions * 9 / 10);
}

// A session as recordings were written for a while: every time in whole
// microseconds, rounded as that recorder rounded (2.015 for 2.014999999999979).
std::string inWholeMicroseconds(const std::string& recording) {
  std::istringstream in(recording);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    const std::size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const bool timed = word.find_first_not_of("0123456789.") == std::string::npos;
    const bool header = word == "look" || word == "start";
    if (timed || header) {
      const std::string number = timed ? word : line.substr(space + 1);
      std::ostringstream rounded;
      rounded << std::fixed << std::setprecision(6) << console::sessionTime(std::stod(number));
      std::string text = rounded.str();
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.pop_back();
      line = timed ? text + line.substr(space) : word + " " + text;
    }
    out += line + "\n";
  }
  return out;
}

// Whether every time of `old` was rounded to the nearest microsecond (a hair
// above or below), none cut down to the microsecond before.
bool roundedToNearestOnly(const std::string& exact, const std::string& old) {
  const console::Session e = console::parseSession(exact);
  const console::Session o = console::parseSession(old);
  for (std::size_t i = 0; i < e.typed.size(); ++i)
    if (*o.typed[i].at < *e.typed[i].at - 1e-9) return false;
  for (std::size_t i = 0; i < e.events.size(); ++i)
    if (o.events[i].time < e.events[i].time - 1e-9) return false;
  return !e.end || o.end->time >= e.end->time - 1e-9;
}

// Recordings written in whole microseconds replay exactly too where their
// times were rounded to the nearest (2.015 for 2.014999999999979, the sum of
// looks that moved ZUDOR's tones): a typed key reaches the program at the
// look it was typed at. (A time cut down to the microsecond before, that the
// program waited for, blocked, is reached up to a microsecond early: what it
// stood for is not in the file.)
TEST(ReplayProperty, RecordingsRoundedToWholeMicrosecondsReplayExactly) {
  int rounded = 0;
  for (const std::string& target : kPrograms) {
    soak::Typist typist(std::hash<std::string>()(target) ^ 0x0dd);
    for (int i = 0; i < kSessionsPerProgram; ++i) {
      std::string keys;
      const Played recorded = recordScripted(target, typist, 0.1, 2 + typist.below(6), keys);
      const std::string old = inWholeMicroseconds(recorded.recording);
      if (old == recorded.recording || !roundedToNearestOnly(recorded.recording, old)) continue;
      ++rounded;
      const std::string what = target + " session " + std::to_string(i) + ", keys " + keys + "\n" + old;
      const Played replayed = replay(old, 1.0, false, 0);
      EXPECT_EQ(replayed.mismatch, "") << what;
      EXPECT_EQ(replayed.recording, old) << what;
      EXPECT_EQ(replayed.screen, recorded.screen) << what;
      EXPECT_EQ(replayed.sound, recorded.sound) << what;
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(rounded, 40) << "few sessions had their times rounded";
}

// Every time a recording can hold reads back as the same number, written in
// fixed notation: sums of looks, times at every scale up to the longest session.
TEST(ReplayProperty, EveryTimeReadsBackAsTheSameNumber) {
  std::mt19937_64 random(29);
  double sum = 0.0;
  for (int i = 0; i < 20000; ++i) {
    sum += i % 2 ? 0.005 : std::uniform_real_distribution<double>(0.0, 0.1)(random);
    const double scale = std::pow(10.0, std::uniform_int_distribution<int>(-6, 7)(random));
    for (const double t : {sum, std::uniform_real_distribution<double>(0.0, scale)(random)}) {
      if (t > console::kLongestSession) continue;
      const std::string text = console::sessionTimeText(t);
      ASSERT_EQ(text.find_first_not_of("0123456789."), std::string::npos) << text;
      const std::string line =
          "kavaluna-session 1\nprogram TOWERS\nseed clock\ntime 12:00:00\nlocks none\n" + text + " typed 1\n";
      const console::Session session = console::parseSession(line);
      ASSERT_EQ(*session.typed.front().at, t) << text;
    }
  }
}

}  // namespace
